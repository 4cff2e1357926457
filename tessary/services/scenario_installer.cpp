#include "tessary/services/scenario_installer.h"

#include "framework/core/worker.h"
#include "tessary/core/logging.h"
#include "tessary/core/scenario/scenario_loader.h"
#include "tessary/services/package_archive.h"
#include "tessary/services/package_files.h"
#include "tessary/services/package_installer.h"
#include "tessary/services/package_swap.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace qd::tessary {

namespace {

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QCoro::Task<> extractInWorker(QString zipPath, QString dir) {
    return framework::runInWorkerVoid([zipPath, dir] { extractPackageArchive(zipPath, dir); });
}

QCoro::Task<> copyInWorker(QString source, QString destination) {
    return framework::runInWorkerVoid(
        [source, destination] { package_files::copyTree(source, destination); });
}

QString withPath(const QString& message, const std::optional<QString>& path) {
    QString text = QStringLiteral("ScenarioInstallerException: ") + message;
    if (path) {
        text += QStringLiteral(" (at ") + *path + u')';
    }
    return text;
}

}  // namespace

ScenarioInstallerException::ScenarioInstallerException(QString message, std::optional<QString> path)
    : Error(withPath(message, path)), message_(std::move(message)), path_(std::move(path)) {}

ScenarioInstallationResult ScenarioInstallationResult::succeeded(QList<AgenticScenario> scenarios) {
    return {true, std::move(scenarios), std::nullopt};
}

ScenarioInstallationResult ScenarioInstallationResult::failure(QString message) {
    return {false, {}, std::move(message)};
}

ScenarioInstaller::ScenarioInstaller(QString targetDirectory, std::optional<Expected> expected)
    : targetDirectory_(std::move(targetDirectory)), expected_(std::move(expected)) {}

QStringList ScenarioInstaller::findScenarioDirectories(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString lower = info.fileName().toLower();
        if (!info.isSymLink() && info.isFile() &&
            (lower == QLatin1String("scenario.md") || lower == QLatin1String("scenario.json"))) {
            found.append(info.absolutePath());
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    QStringList kept;
    for (const QString& dir : found) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](const QString& outer) {
            return dir == outer || dir.startsWith(outer + u'/');
        });
        if (!covered) {
            kept.append(dir);
        }
    }
    return kept;
}

QCoro::Task<ScenarioInstallationResult> ScenarioInstaller::installFromZip(
    QString zipPath, std::optional<QString> expectedSha256) {
    qCInfo(lcTessary).noquote() << "Installing scenario package from zip:" << zipPath;
    if (!QFileInfo(zipPath).isFile()) {
        co_return ScenarioInstallationResult::failure(QStringLiteral("ZIP 文件不存在: ") + zipPath);
    }
    std::optional<QString> extractDir;
    std::optional<ScenarioInstallationResult> result;
    std::optional<QString> failure;
    try {
        if (expectedSha256) {
            const QString actual = co_await package_files::sha256OfFileAsync(zipPath);
            if (!package_files::digestMatches(actual, *expectedSha256)) {
                throw ScenarioInstallerException(
                    QStringLiteral("Archive SHA-256 does not match the expected digest"), zipPath);
            }
        }
        extractDir = package_files::createUniqueDir(package_files::privateTempDir(),
                                                    QStringLiteral("scenario_extract_"));
        try {
            co_await extractInWorker(zipPath, *extractDir);
        } catch (const PackageArchiveError& error) {
            if (error.kind() == ArchiveRefusal::absolutePath) {
                throw ScenarioInstallerException(QStringLiteral("ZIP 包含非法绝对路径: ") +
                                                 error.entryName());
            }
            if (error.kind() == ArchiveRefusal::traversal) {
                throw ScenarioInstallerException(QStringLiteral("ZIP 包含越界路径: ") + error.entryName());
            }
            throw;
        }
        result = co_await installFromDirectory(packageRootOf(*extractDir));
        package_files::removePath(*extractDir);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        qCCritical(lcTessary).noquote() << "Failed to install scenario package from zip" << *failure;
        if (extractDir) {
            package_files::removePath(*extractDir);
        }
        co_return ScenarioInstallationResult::failure(QStringLiteral("安装失败: ") + *failure);
    }
    co_return std::move(*result);
}

QCoro::Task<ScenarioInstallationResult> ScenarioInstaller::installFromDirectory(QString directoryPath) {
    qCInfo(lcTessary).noquote() << "Installing scenario package from directory:" << directoryPath;
    if (!QFileInfo(directoryPath).isDir()) {
        co_return ScenarioInstallationResult::failure(QStringLiteral("文件夹不存在: ") + directoryPath);
    }
    const QStringList packages = findScenarioDirectories(directoryPath);
    if (packages.isEmpty()) {
        co_return ScenarioInstallationResult::failure(
            QStringLiteral("包格式不正确：未找到 SCENARIO.md 或 scenario.json"));
    }
    if (!QDir().mkpath(targetDirectory_)) {
        throw framework::IoError(QStringLiteral("Cannot create ") + targetDirectory_, QString());
    }
    const QString staging =
        package_files::createUniqueDir(targetDirectory_, QStringLiteral(".scenario-install-"));
    QString backup;
    QStringList stagedIds;
    QStringList touched;
    QList<AgenticScenario> installed;
    std::optional<QString> failure;
    try {
        for (const QString& packageDir : packages) {
            const QList<AgenticScenario> loaded = co_await ScenarioLoader::loadFromDirectory(packageDir);
            if (loaded.isEmpty()) {
                throw ScenarioInstallerException(QStringLiteral("包内未能解析到有效 Scenario"), packageDir);
            }
            for (const AgenticScenario& scenario : loaded) {
                const QString id = scenario.scenarioId.trimmed();
                if (!isSafePathComponent(id)) {
                    throw ScenarioInstallerException(
                        QStringLiteral("Scenario id 不能作为安全目录名: ") + scenario.scenarioId, packageDir);
                }
                if (stagedIds.contains(id)) {
                    throw ScenarioInstallerException(QStringLiteral("包内 Scenario id 重复: ") + id,
                                                     packageDir);
                }
                const QString stagedCopy = staging + u'/' + id;
                co_await copyInWorker(packageDir, stagedCopy);
                const QList<AgenticScenario> readBack =
                    co_await ScenarioLoader::loadFromDirectory(stagedCopy);
                qsizetype matched = 0;
                for (const AgenticScenario& staged : readBack) {
                    if (staged.scenarioId == id) {
                        installed.append(staged);
                        ++matched;
                    }
                }
                if (matched == 0) {
                    throw ScenarioInstallerException(QStringLiteral("安装后未能解析到 Scenario ") + id,
                                                     stagedCopy);
                }
                stagedIds.append(id);
            }
        }
        if (expected_) {
            // Nothing but the expected scenario at the expected version replaces what is installed.
            const bool onlyExpected = stagedIds == QStringList{expected_->scenarioId};
            const bool versionFits =
                std::any_of(installed.begin(), installed.end(), [&](const AgenticScenario& s) {
                    return s.scenarioId == expected_->scenarioId && s.version == expected_->version;
                });
            if (!onlyExpected || !versionFits) {
                throw ScenarioInstallerException(QStringLiteral("Installed package does not contain ") +
                                                 expected_->scenarioId + u'@' + expected_->version);
            }
        }
        for (const QString& id : stagedIds) {
            const QString target = targetDirectory_ + u'/' + id;
            if (package_files::pathExists(target)) {
                if (backup.isEmpty()) {
                    backup =
                        package_files::createUniqueDir(targetDirectory_, QStringLiteral(".scenario-backup-"));
                }
                if (!renamePackagePath(target, backup + u'/' + id)) {
                    throw framework::IoError(
                        QStringLiteral("Cannot move ") + target + QStringLiteral(" aside"), QString());
                }
                touched.append(id);
            }
            if (!renamePackagePath(staging + u'/' + id, target)) {
                throw framework::IoError(
                    QStringLiteral("Cannot move the staged ") + id + QStringLiteral(" into place"),
                    QString());
            }
            if (!touched.contains(id)) {
                touched.append(id);
            }
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        qCCritical(lcTessary).noquote() << "Failed to install scenario package from directory" << *failure;
        for (const QString& id : touched) {
            const QString target = targetDirectory_ + u'/' + id;
            const QString saved = backup.isEmpty() ? QString() : backup + u'/' + id;
            package_files::removePath(target);
            if (!saved.isEmpty() && package_files::pathExists(saved)) {
                renamePackagePath(saved, target);
            }
        }
    }
    package_files::removePath(staging);
    if (!backup.isEmpty()) {
        package_files::removePath(backup);
    }
    if (failure) {
        co_return ScenarioInstallationResult::failure(QStringLiteral("安装失败: ") + *failure);
    }
    co_return ScenarioInstallationResult::succeeded(std::move(installed));
}

}  // namespace qd::tessary
