#pragma once

#include "framework/core/errors.h"
#include "tessary/core/plugin/models/plugin.h"
#include "tessary/core/skills/skill_info.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The skill and plug-in package installers: one package from a ZIP archive (a URL or a local
// file) into an installation folder, where it ends up as the sub-folder named after the package.
// The two are twins that differ only in the package document, how it is validated and named, and
// their words. Neither raises for an ordinary failure: the result says what went wrong.

namespace qd::tessary {

// "<Type>: <message> (at <path>)".
class PackageInstallerException : public framework::Error {
public:
    PackageInstallerException(const QString& typeName, QString message, QString path);
    const QString& message() const { return message_; }
    const QString& path() const { return path_; }
    QString toString() const { return QString::fromUtf8(what()); }

private:
    QString message_;
    QString path_;
};

class SkillInstallerException : public PackageInstallerException {
public:
    SkillInstallerException(QString message, QString path)
        : PackageInstallerException(QStringLiteral("SkillInstallerException"), std::move(message),
                                    std::move(path)) {}
};

class PluginInstallerException : public PackageInstallerException {
public:
    PluginInstallerException(QString message, QString path)
        : PackageInstallerException(QStringLiteral("PluginInstallerException"), std::move(message),
                                    std::move(path)) {}
};

struct SkillInstallationResult {
    bool success = false;
    std::optional<SkillInfo> skill;
    std::optional<QString> error;        // "Installation failed: ..."
    std::optional<QString> installPath;  // the package folder; after a late failure, the extraction folder

    static SkillInstallationResult succeeded(QString installPath, SkillInfo skill);
    static SkillInstallationResult failure(QString error, std::optional<QString> installPath = std::nullopt);
    QString toString() const;
};

struct PluginInstallationResult {
    bool success = false;
    std::optional<AgenticPlugin> plugin;
    std::optional<QString> error;
    std::optional<QString> installPath;

    static PluginInstallationResult succeeded(QString installPath, AgenticPlugin plugin);
    static PluginInstallationResult failure(QString error, std::optional<QString> installPath = std::nullopt);
    QString toString() const;
};

namespace detail {
template <class Kind>
class PackageInstaller;
struct SkillKind;
struct PluginKind;
}  // namespace detail

// Both installers share these steps:
// - A download goes to a private temporary file (own client: 30 s connect and receive time-outs,
//   100 MiB cap, https only but for this machine and the deployment's internal host) and is
//   removed afterwards.
// - When an expected SHA-256 is given, the archive must hash to it before anything is extracted.
// - The archive is refused whole for an absolute, escaping, link or device entry or past the
//   archive limits; nothing of it stays behind.
// - The package is copied (links skipped, never followed) into a staging folder beside the target,
//   read back, then swapped in with a backup that is restored when the swap fails.
class SkillInstaller {
public:
    // Without a folder the process's skill folder is used (and created).
    explicit SkillInstaller(std::optional<QString> installationDirectory = std::nullopt);
    ~SkillInstaller();

    QCoro::Task<SkillInstallationResult> installFromUrl(QString url,
                                                        std::optional<QString> expectedSha256 = std::nullopt);
    QCoro::Task<SkillInstallationResult> installFromZip(QString zipPath,
                                                        std::optional<QString> expectedSha256 = std::nullopt);

private:
    std::unique_ptr<detail::PackageInstaller<detail::SkillKind>> impl_;
};

class PluginInstaller {
public:
    explicit PluginInstaller(std::optional<QString> installationDirectory = std::nullopt);
    ~PluginInstaller();

    QCoro::Task<PluginInstallationResult> installFromUrl(
        QString url, std::optional<QString> expectedSha256 = std::nullopt);
    QCoro::Task<PluginInstallationResult> installFromZip(
        QString zipPath, std::optional<QString> expectedSha256 = std::nullopt);

private:
    std::unique_ptr<detail::PackageInstaller<detail::PluginKind>> impl_;
};

// A folder name made of one path segment: not empty, no separator, not "." or "..".
bool isSafePathComponent(const QString& value);

}  // namespace qd::tessary
