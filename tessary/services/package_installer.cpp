#include "tessary/services/package_installer.h"

#include "framework/core/worker.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/plugin/plugin_loader.h"
#include "tessary/services/package_archive.h"
#include "tessary/services/package_download.h"
#include "tessary/services/package_files.h"
#include "tessary/services/package_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qd::tessary {

namespace {

constexpr qint64 kMaxDocumentBytes = 4 * 1024 * 1024;

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString readDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("Cannot read ") + path, QString());
    }
    const QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes) {
        throw framework::IoError(
            QStringLiteral("Package document is larger than %1 bytes: ").arg(kMaxDocumentBytes) + path,
            QString());
    }
    return QString::fromUtf8(bytes);
}

// Plain functions hand out the worker tasks (see runInWorker).
QCoro::Task<> extractInWorker(QString zipPath, QString dir) {
    return framework::runInWorkerVoid([zipPath, dir] { extractPackageArchive(zipPath, dir); });
}

QCoro::Task<> copyInWorker(QString source, QString destination) {
    return framework::runInWorkerVoid(
        [source, destination] { package_files::copyTree(source, destination); });
}

}  // namespace

PackageInstallerException::PackageInstallerException(const QString& typeName, QString message, QString path)
    : Error(typeName + QStringLiteral(": ") + message + QStringLiteral(" (at ") + path + u')'),
      message_(std::move(message)),
      path_(std::move(path)) {}

bool isSafePathComponent(const QString& value) {
    return !value.isEmpty() && value != QLatin1String(".") && value != QLatin1String("..") &&
           !value.contains(u'/') && !value.contains(QChar(0));
}

SkillInstallationResult SkillInstallationResult::succeeded(QString installPath, SkillInfo skill) {
    return {true, std::move(skill), std::nullopt, std::move(installPath)};
}

SkillInstallationResult SkillInstallationResult::failure(QString error, std::optional<QString> installPath) {
    return {false, std::nullopt, std::move(error), std::move(installPath)};
}

QString SkillInstallationResult::toString() const {
    return success ? QStringLiteral("SkillInstallationResult(success: true, skill: ") +
                         (skill ? skill->name : QString()) + u')'
                   : QStringLiteral("SkillInstallationResult(success: false, error: ") +
                         error.value_or(QString()) + u')';
}

PluginInstallationResult PluginInstallationResult::succeeded(QString installPath, AgenticPlugin plugin) {
    return {true, std::move(plugin), std::nullopt, std::move(installPath)};
}

PluginInstallationResult PluginInstallationResult::failure(QString error,
                                                           std::optional<QString> installPath) {
    return {false, std::nullopt, std::move(error), std::move(installPath)};
}

QString PluginInstallationResult::toString() const {
    return success ? QStringLiteral("PluginInstallationResult(success: true, plugin: ") +
                         (plugin ? plugin->name : QString()) + u')'
                   : QStringLiteral("PluginInstallationResult(success: false, error: ") +
                         error.value_or(QString()) + u')';
}

namespace detail {

// What tells a skill package from a plug-in package.
struct SkillKind {
    using Exception = SkillInstallerException;
    using Result = SkillInstallationResult;
    using Payload = SkillInfo;
    static constexpr auto word = "skill";
    static constexpr auto capital = "Skill";
    static constexpr auto document = "SKILL.md";

    // The package name; raises for a document that is not a skill.
    static QString nameOf(const QString& /*directory*/, const QString& documentPath) {
        const QString text = readDocument(documentPath);
        if (!SkillInfo::isValidSkillFile(text)) {
            throw Exception(QStringLiteral("Invalid SKILL.md format"), documentPath);
        }
        return SkillInfo::fromMarkdown(documentPath, text).name;
    }
    static Payload loadStaged(const QString& staging) {
        const QString path = staging + QStringLiteral("/SKILL.md");
        return SkillInfo::fromMarkdown(path, readDocument(path));
    }
    static void relocate(Payload& skill, const QString& target) {
        skill.location = target + QStringLiteral("/SKILL.md");
    }
    static QString defaultDirectory() { return UnifiedPathService::instance().getSkillDirectory(); }
};

struct PluginKind {
    using Exception = PluginInstallerException;
    using Result = PluginInstallationResult;
    using Payload = AgenticPlugin;
    static constexpr auto word = "plugin";
    static constexpr auto capital = "Plugin";
    static constexpr auto document = "plugin.json";

    static QString nameOf(const QString& directory, const QString& documentPath) {
        try {
            return PluginLoader::loadPluginNow(directory).id;
        } catch (const std::exception& error) {
            throw Exception(QStringLiteral("Invalid plugin format: ") + errorText(error), documentPath);
        }
    }
    static Payload loadStaged(const QString& staging) {
        try {
            return PluginLoader::loadPluginNow(staging);
        } catch (const std::exception& error) {
            throw Exception(QStringLiteral("Failed to load staged plugin: ") + errorText(error), staging);
        }
    }
    static void relocate(Payload&, const QString&) {}
    static QString defaultDirectory() { return UnifiedPathService::instance().getPluginDirectory(); }
};

template <class Kind>
class PackageInstaller {
public:
    using Result = typename Kind::Result;
    using Exception = typename Kind::Exception;

    explicit PackageInstaller(std::optional<QString> directory) : directory_(std::move(directory)) {}

    QCoro::Task<Result> installFromUrl(QString url, std::optional<QString> expectedSha256) {
        QStringList created;
        qCInfo(lcTessary).noquote() << QStringLiteral("Installing %1 from URL: ").arg(Kind::word) + url;
        qCInfo(lcTessary) << "Downloading zip file...";
        std::optional<Result> result;
        std::optional<QString> failure;
        try {
            const QString zip = co_await downloadZip(url, &created);
            qCInfo(lcTessary).noquote() << "Downloaded to:" << zip;
            result = co_await installFromZip(zip, expectedSha256);
            if (package_files::pathExists(zip)) {
                package_files::removePath(zip);
                qCInfo(lcTessary).noquote() << "Cleaned up downloaded zip:" << zip;
            }
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (failure) {
            qCCritical(lcTessary).noquote()
                << QStringLiteral("Failed to install %1 from URL").arg(Kind::word) << *failure;
            cleanupOnFailure(created, std::nullopt);
            co_return Result::failure(QStringLiteral("Installation failed: ") + *failure);
        }
        co_return std::move(*result);
    }

    QCoro::Task<Result> installFromZip(QString zipPath, std::optional<QString> expectedSha256) {
        qCInfo(lcTessary).noquote() << QStringLiteral("Installing %1 from zip: ").arg(Kind::word) + zipPath;
        QStringList created;
        std::optional<QString> extractDir;
        std::optional<QString> installDir;
        std::optional<Result> result;
        std::optional<QString> failure;
        try {
            if (!QFileInfo::exists(zipPath)) {
                throw Exception(QStringLiteral("Zip file not found"), zipPath);
            }
            if (expectedSha256) {
                const QString actual = co_await package_files::sha256OfFileAsync(zipPath);
                if (!package_files::digestMatches(actual, *expectedSha256)) {
                    throw Exception(QStringLiteral("Archive SHA-256 does not match the expected digest"),
                                    zipPath);
                }
            }
            qCInfo(lcTessary) << "Extracting zip file...";
            // Extracted beside the installed packages, so that the staging step is a rename.
            const QString root = installationDirectory();
            extractDir = co_await extractZip(zipPath, root, &created);
            installDir = packageRootOf(*extractDir);
            if (*installDir != *extractDir) {
                qCInfo(lcTessary).noquote() << "Using single extracted directory:" << *installDir;
            }
            qCInfo(lcTessary).noquote() << "Extracted to:" << *installDir;
            result = co_await installFromDirectory(*installDir, &created, true);
            package_files::removePath(*extractDir);
            qCInfo(lcTessary).noquote() << "Cleaned up extracted directory:" << *installDir;
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (failure) {
            qCCritical(lcTessary).noquote()
                << QStringLiteral("Failed to install %1 from zip").arg(Kind::word) << *failure;
            cleanupOnFailure(created, extractDir);
            co_return Result::failure(QStringLiteral("Installation failed: ") + *failure, installDir);
        }
        co_return std::move(*result);
    }

private:
    QCoro::Task<QString> downloadZip(QString url, QStringList* created) {
        const QString path = package_files::createTempFile(
            QString::fromLatin1(Kind::word) + QStringLiteral("_download_"), QStringLiteral(".zip"));
        created->append(path);
        qCInfo(lcTessary).noquote() << "Downloading from:" << url;
        std::optional<QString> failure;
        try {
            const qint64 size = co_await downloadPackage(url, path);
            qCInfo(lcTessary).noquote() << QStringLiteral("Downloaded: %1 bytes").arg(size);
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (failure) {
            throw Exception(QStringLiteral("Failed to download zip file: ") + *failure, url);
        }
        co_return path;
    }

    QCoro::Task<QString> extractZip(QString zipPath, QString parent, QStringList* created) {
        if (!QDir().mkpath(parent)) {
            throw Exception(QStringLiteral("Cannot create the installation directory"), parent);
        }
        const QString dir = package_files::createUniqueDir(
            parent, u'.' + QLatin1String(Kind::word) + QStringLiteral("_extract_"));
        created->append(dir);
        std::optional<QString> failure;
        try {
            co_await extractInWorker(zipPath, dir);
        } catch (const PackageArchiveError& error) {
            const bool pathRefusal =
                error.kind() == ArchiveRefusal::absolutePath || error.kind() == ArchiveRefusal::traversal;
            failure = pathRefusal ? Exception(QString::fromUtf8(error.what()), error.entryName()).toString()
                                  : QString::fromUtf8(error.what());
        }
        if (failure) {
            throw Exception(QStringLiteral("Failed to extract zip file: ") + *failure, zipPath);
        }
        co_return dir;
    }

    QString installationDirectory() const {
        if (directory_) {
            return *directory_;
        }
        const QString dir = Kind::defaultDirectory();
        if (!QFileInfo(dir).isDir()) {
            QDir().mkpath(dir);
            qCInfo(lcTessary).noquote() << "Created installation directory:" << dir;
        }
        return dir;
    }

    // `consumable`: the folder is this call's own extraction and may be moved instead of copied.
    QCoro::Task<Result> installFromDirectory(QString directory, QStringList* created, bool consumable) {
        if (!QFileInfo(directory).isDir()) {
            throw Exception(QStringLiteral("Directory not found"), directory);
        }
        const QString document = directory + u'/' + QLatin1String(Kind::document);
        if (!QFileInfo(document).isFile()) {
            throw Exception(QLatin1String(Kind::document) + QStringLiteral(" not found in directory"),
                            directory);
        }
        const QString name = Kind::nameOf(directory, document);
        if (!isSafePathComponent(name)) {
            throw Exception(QStringLiteral("Invalid %1 installation name").arg(Kind::word), name);
        }
        const QString root = installationDirectory();
        const QString target = root + u'/' + name;
        // The staging copy is made with its parents, the installation folder among them.
        QDir().mkpath(root);
        const QString staging = package_files::createUniqueDir(
            root, u'.' + QLatin1String(Kind::word) + QStringLiteral("-staging-") + name + u'-');
        created->append(staging);
        if (!consumable || !renamePackagePath(directory, staging)) {
            co_await copyInWorker(directory, staging);
        }
        if (!QFileInfo(staging + u'/' + QLatin1String(Kind::document)).isFile()) {
            throw Exception(
                QLatin1String(Kind::document) + QStringLiteral(" not found in staged installation"), staging);
        }
        typename Kind::Payload payload = Kind::loadStaged(staging);
        try {
            swapIntoPlace(staging, target,
                          u'.' + QLatin1String(Kind::word) + QStringLiteral("-backup-") + name + u'-');
            created->removeAll(staging);
        } catch (const std::exception& error) {
            package_files::removePath(staging);
            created->removeAll(staging);
            throw Exception(
                QStringLiteral("Atomic %1 replacement failed: ").arg(Kind::word) + errorText(error), target);
        }
        Kind::relocate(payload, target);
        qCInfo(lcTessary).noquote() << QStringLiteral("✅ %1 installed successfully: ").arg(Kind::capital) +
                                           name;
        co_return Result::succeeded(target, std::move(payload));
    }

    static void cleanupOnFailure(const QStringList& created, const std::optional<QString>& extractDir) {
        if (extractDir && package_files::pathExists(*extractDir)) {
            if (package_files::removePath(*extractDir)) {
                qCInfo(lcTessary).noquote() << "Cleaned up extracted directory:" << *extractDir;
            } else {
                qCWarning(lcTessary).noquote() << "Failed to clean up extracted directory:" << *extractDir;
            }
        }
        for (auto it = created.crbegin(); it != created.crend(); ++it) {
            if (!package_files::pathExists(*it)) {
                continue;
            }
            if (package_files::removePath(*it)) {
                qCInfo(lcTessary).noquote() << "Cleaned up:" << *it;
            } else {
                qCWarning(lcTessary).noquote() << QStringLiteral("Failed to clean up ") + *it;
            }
        }
    }

    std::optional<QString> directory_;
};

}  // namespace detail

SkillInstaller::SkillInstaller(std::optional<QString> installationDirectory)
    : impl_(std::make_unique<detail::PackageInstaller<detail::SkillKind>>(std::move(installationDirectory))) {
}
SkillInstaller::~SkillInstaller() = default;

QCoro::Task<SkillInstallationResult> SkillInstaller::installFromUrl(QString url,
                                                                    std::optional<QString> expectedSha256) {
    return impl_->installFromUrl(std::move(url), std::move(expectedSha256));
}

QCoro::Task<SkillInstallationResult> SkillInstaller::installFromZip(QString zipPath,
                                                                    std::optional<QString> expectedSha256) {
    return impl_->installFromZip(std::move(zipPath), std::move(expectedSha256));
}

PluginInstaller::PluginInstaller(std::optional<QString> installationDirectory)
    : impl_(
          std::make_unique<detail::PackageInstaller<detail::PluginKind>>(std::move(installationDirectory))) {}
PluginInstaller::~PluginInstaller() = default;

QCoro::Task<PluginInstallationResult> PluginInstaller::installFromUrl(QString url,
                                                                      std::optional<QString> expectedSha256) {
    return impl_->installFromUrl(std::move(url), std::move(expectedSha256));
}

QCoro::Task<PluginInstallationResult> PluginInstaller::installFromZip(QString zipPath,
                                                                      std::optional<QString> expectedSha256) {
    return impl_->installFromZip(std::move(zipPath), std::move(expectedSha256));
}

}  // namespace qd::tessary
