#include "tessary/core/tool/truncation/output_truncator.h"

#include "tessary/core/logging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qd::tessary {

framework::Json TruncationResult::toJson() const {
    framework::Json json{{"content", content.toStdString()}, {"truncated", truncated}};
    if (outputPath) {
        json["outputPath"] = outputPath->toStdString();
    }
    return json;
}

OutputTruncator::OutputTruncator(QString folder) : folder_(std::move(folder)) {}

QString OutputTruncator::folder() const {
    if (!folder_.isEmpty()) {
        return folder_;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("tool-output"));
}

TruncationResult OutputTruncator::truncate(const QString& content) const {
    const qsizetype totalChars = content.size();
    const qsizetype totalLines = content.count(u'\n') + 1;
    if (totalLines <= maxLines && totalChars <= maxChars) {
        return TruncationResult{content, false, std::nullopt};
    }
    qsizetype kept = 0;
    qsizetype used = 0;
    qsizetype start = 0;
    qsizetype keptEnd = -1;
    while (kept < maxLines && start <= content.size()) {
        qsizetype end = content.indexOf(u'\n', start);
        if (end < 0) {
            end = content.size();
        }
        used += end - start + 1;
        if (used > maxChars) {
            break;
        }
        keptEnd = end;
        ++kept;
        start = end + 1;
    }
    const QString path = saveToTempFile(content);
    const QString keptText = keptEnd < 0 ? QString() : content.left(keptEnd);
    return TruncationResult{
        keptText + QStringLiteral("\n\n") + truncationNotice(totalLines, totalChars, kept, path), true, path};
}

QString OutputTruncator::truncationNotice(qsizetype totalLines, qsizetype totalChars, qsizetype shownLines,
                                          const QString& outputPath) {
    QString notice;
    if (totalChars > maxChars) {
        notice += QStringLiteral("(Output truncated at %1 bytes (%2MB) of content.\n")
                      .arg(maxChars)
                      .arg(double(totalChars) / 1048576.0, 0, 'f', 2);
    }
    if (shownLines < totalLines) {
        notice += QStringLiteral("(Showing %1 of %2 lines. Use offset parameter to read beyond line %1.)\n")
                      .arg(shownLines)
                      .arg(totalLines);
    }
    if (!outputPath.isEmpty()) {
        notice += QStringLiteral("(Full output saved to: %1)\n").arg(outputPath);
    }
    return notice.trimmed();
}

QString OutputTruncator::saveToTempFile(const QString& content) const {
    const QString dir = folder();
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner)) {
        qCWarning(lcTessary) << "Failed to save temp file: cannot prepare the output folder";
        return {};
    }
    // QTemporaryFile creates the file exclusively, with a random name and owner-only permissions.
    QTemporaryFile file(QDir(dir).filePath(QStringLiteral("tool_output_XXXXXX.txt")));
    file.setAutoRemove(false);
    const QByteArray data = content.toUtf8();
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        qCWarning(lcTessary).noquote() << "Failed to save temp file: " + file.errorString();
        file.remove();
        return {};
    }
    const QString path = file.fileName();
    qCDebug(lcTessary).noquote() << "Saved truncated output to: " + path;
    return path;
}

}  // namespace qd::tessary
