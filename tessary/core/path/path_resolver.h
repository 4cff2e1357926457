#pragma once

#include "framework/core/json.h"
#include "tessary/core/path/path_resolver_link.h"
#include "tessary/core/permission/permission_level.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

namespace qd::tessary {

// A host folder registered as an external workspace of the agent (the task workspaces).
struct ResolverExternalDirectory {
    QString id;
    QString name;
    QString physicalPath;
    QDateTime registeredAt;
    bool isPersistent = false;

    // {"id", "name", "physicalPath", "registeredAt" (ISO-8601), "isPersistent"}
    framework::Json toJson() const;
};

enum class PathType { workspace };
// "PathType.workspace"
QString toString(PathType type);

// What a scheme resolver answers for a path.
struct ResolvedPath {
    QString virtualPath;
    QString physicalPath;
    QString originalPath;
    bool isSandboxed = false;
    PermissionLevel requiredPermission = PermissionLevel::none;
    bool exists = false;
    PathType type = PathType::workspace;
    framework::Json metadata = framework::Json::object();

    // Keys "virtualPath", "physicalPath", "originalPath", "isSandboxed", "requiredPermission" and
    // "type" (the value names), "exists", "metadata".
    framework::Json toJson() const;
    // "ResolvedPath(virtual: …, physical: …, type: PathType.workspace)"
    QString toString() const;
};

// The process's record of where the agent works: the workspace root and current folder (stored
// normalised), the task workspaces' external folders and the resolver of "kivo://" paths. Nothing is
// persisted; logout leaves it as it is. UI thread only.
class PathResolver : public PathResolverLink {
public:
    using SchemeResolver = std::function<QCoro::Task<ResolvedPath>(QString)>;

    static PathResolver& instance();

    void setWorkspaceRoot(const QString& root) override;
    // Relative folders join the workspace root when there is one.
    void setCurrentDirectory(const QString& directory) override;
    void setCurrentAccount(const std::optional<QString>& accountId) override;
    void registerExternalDirectory(const QString& id, const QString& name, const QString& physicalPath,
                                   const QDateTime& registeredAt, bool isPersistent) override;
    void registerExternalDirectory(ResolverExternalDirectory directory);
    // Stored under "kivo://".
    void registerSchemeResolver(SchemeResolver resolver);

    const std::optional<QString>& workspaceRoot() const { return workspaceRoot_; }
    const std::optional<QString>& currentDirectory() const { return currentDirectory_; }
    const std::map<QString, ResolverExternalDirectory>& externalDirectories() const { return externals_; }
    // The resolver registered for the scheme prefix of `path`, none when no prefix matches.
    const SchemeResolver* schemeResolverFor(const QString& path) const;

    // Forgets everything; for tests.
    void reset();

private:
    PathResolver() = default;

    std::optional<QString> workspaceRoot_;
    std::optional<QString> currentDirectory_;
    std::map<QString, ResolverExternalDirectory> externals_;
    std::map<QString, SchemeResolver> schemeResolvers_;
};

}  // namespace qd::tessary
