#include "tessary/core/scenario/scenario_loader.h"

#include "framework/core/worker.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/text_file.h"

#include <QFileInfo>

namespace qd::tessary {

QCoro::Task<QList<AgenticScenario>> ScenarioLoader::loadFromDirectory(QString path) {
    return framework::runInWorker<QList<AgenticScenario>>([path] { return loadDirectoryNow(path); });
}

QList<AgenticScenario> ScenarioLoader::loadDirectoryNow(const QString& path) {
    QList<AgenticScenario> scenarios;
    if (!QFileInfo(path).isDir()) {
        return scenarios;
    }
    try {
        FileWalker::walk(path, FileWalker::Links::skip, [&scenarios](const QString& file) {
            if (QFileInfo(file).fileName().toUpper() != u"SCENARIO.MD") {
                return true;
            }
            try {
                if (auto scenario = loadFileNow(file)) {
                    scenarios.append(std::move(*scenario));
                }
            } catch (const std::exception& error) {
                qCWarning(lcTessary).noquote()
                    << "Failed to load scenario file " + file + ": " + QString::fromUtf8(error.what());
            }
            return true;
        });
    } catch (const std::exception& error) {
        throw framework::IoError(
            QStringLiteral("Failed to load scenarios from directory: ") + QString::fromUtf8(error.what()),
            path);
    }
    return scenarios;
}

QCoro::Task<std::optional<AgenticScenario>> ScenarioLoader::loadFromFile(QString path) {
    return framework::runInWorker<std::optional<AgenticScenario>>([path] { return loadFileNow(path); });
}

std::optional<AgenticScenario> ScenarioLoader::loadFileNow(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    QString error;
    const std::optional<QString> text = text_file::readUtf8(path, kMaxDocumentBytes, &error);
    if (!text) {
        throw framework::IoError(error, path);
    }
    if (text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    try {
        return AgenticScenario::fromFile(path, *text);
    } catch (const std::exception& failure) {
        throw ScenarioFormatError(QStringLiteral("Failed to load scenario file ") + path +
                                  QStringLiteral(": ") + QString::fromUtf8(failure.what()));
    }
}

}  // namespace qd::tessary
