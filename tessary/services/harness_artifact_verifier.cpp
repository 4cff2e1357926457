#include "tessary/services/harness_artifact_verifier.h"

#include "framework/core/json_parse.h"
#include "tessary/core/scenario/scenario_loader.h"
#include "tessary/services/package_installer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qd::tessary {

namespace {

constexpr qint64 kMaxPluginDocumentBytes = 1024 * 1024;

// One stat per question, without QFileInfo's engine (the checks run for every listed package).
bool isDirectory(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString absoluteNormalized(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
}

QString jsonText(const framework::Json& value) {
    if (value.is_string()) {
        return framework::toQString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromStdString(value.dump());
}

HarnessArtifactIntegrity verifyPlugin(const QString& packageId, const QString& dir,
                                      const std::optional<QString>& version) {
    QFile file(dir + QStringLiteral("/plugin.json"));
    if (!isRegularFile(file.fileName())) {
        return HarnessArtifactIntegrity::missingEntryFile;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return HarnessArtifactIntegrity::identityMismatch;
    }
    const QByteArray bytes = file.read(kMaxPluginDocumentBytes + 1);
    if (bytes.size() > kMaxPluginDocumentBytes) {
        return HarnessArtifactIntegrity::identityMismatch;
    }
    const framework::Json json = framework::parseJson(std::string_view(bytes.constData(), bytes.size()));
    if (!json.is_object()) {
        return HarnessArtifactIntegrity::identityMismatch;
    }
    const auto name = json.find("name");
    if (name == json.end() || jsonText(*name).trimmed() != packageId) {
        return HarnessArtifactIntegrity::identityMismatch;
    }
    if (version && !version->isEmpty()) {
        const auto found = json.find("version");
        if (found == json.end() || jsonText(*found).trimmed() != *version) {
            return HarnessArtifactIntegrity::identityMismatch;
        }
    }
    return HarnessArtifactIntegrity::valid;
}

HarnessArtifactIntegrity verifyScenario(const QString& packageId, const QString& dir,
                                        const std::optional<QString>& version) {
    const QString document = dir + QStringLiteral("/SCENARIO.md");
    if (!isRegularFile(document)) {
        return HarnessArtifactIntegrity::missingEntryFile;
    }
    try {
        const std::optional<AgenticScenario> scenario = ScenarioLoader::loadFileNow(document);
        if (!scenario || scenario->scenarioId != packageId ||
            (version && !version->isEmpty() && scenario->version != *version)) {
            return HarnessArtifactIntegrity::identityMismatch;
        }
    } catch (const std::exception&) {
        return HarnessArtifactIntegrity::identityMismatch;
    }
    return HarnessArtifactIntegrity::valid;
}

HarnessArtifactIntegrity verifyKb(const QString& dir) {
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !info.isSymLink()) {
            return HarnessArtifactIntegrity::valid;
        }
    }
    return HarnessArtifactIntegrity::missingEntryFile;
}

}  // namespace

QString harnessPackageKindName(HarnessPackageKind kind) {
    static const char* const names[] = {"plugin", "skill", "scenario", "kb"};
    return QString::fromLatin1(names[int(kind)]);
}

QString harnessArtifactIntegrityName(HarnessArtifactIntegrity integrity) {
    static const char* const names[] = {
        "valid",           "invalidState", "outsideExpectedRoot", "missingDirectory", "missingEntryFile",
        "identityMismatch"};
    return QString::fromLatin1(names[int(integrity)]);
}

HarnessArtifactIntegrity HarnessInstalledArtifactVerifier::verify(const QString& root,
                                                                  const QString& packageId,
                                                                  HarnessPackageKind kind,
                                                                  const std::optional<QString>& installPath,
                                                                  const std::optional<QString>& version) {
    const bool isKb = kind == HarnessPackageKind::kb;
    if (!isSafePathComponent(packageId) || (isKb && !isSafePathComponent(version.value_or(QString())))) {
        return HarnessArtifactIntegrity::invalidState;
    }
    const QString rootAbs = absoluteNormalized(root);
    QString expected = rootAbs + u'/' + packageId;
    if (isKb) {
        expected += u'/' + *version;
    }
    expected = QDir::cleanPath(expected);
    const bool hasPath = installPath && !installPath->trimmed().isEmpty();
    const QString actual = hasPath ? absoluteNormalized(*installPath) : expected;
    if (!actual.startsWith(rootAbs + u'/') || actual != expected) {
        return HarnessArtifactIntegrity::outsideExpectedRoot;
    }
    if (!isDirectory(actual)) {
        return HarnessArtifactIntegrity::missingDirectory;
    }
    switch (kind) {
        case HarnessPackageKind::plugin:
            return verifyPlugin(packageId, actual, version);
        case HarnessPackageKind::skill:
            return QStringView(actual).mid(actual.lastIndexOf(u'/') + 1) == packageId &&
                           isRegularFile(actual + QStringLiteral("/SKILL.md"))
                       ? HarnessArtifactIntegrity::valid
                       : HarnessArtifactIntegrity::missingEntryFile;
        case HarnessPackageKind::scenario:
            return verifyScenario(packageId, actual, version);
        case HarnessPackageKind::kb:
            return verifyKb(actual);
    }
    return HarnessArtifactIntegrity::invalidState;
}

}  // namespace qd::tessary
