#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qd::tessary {

// What the account bootstrap and the task workspaces tell the process's path resolver: the
// account, the workspace root and current folder, and host folders registered as external
// workspaces. Without a resolver these notices are skipped.
class PathResolverLink {
public:
    virtual ~PathResolverLink() = default;

    virtual void setCurrentAccount(const std::optional<QString>& accountId) = 0;
    virtual void setWorkspaceRoot(const QString& root) = 0;
    virtual void setCurrentDirectory(const QString& directory) = 0;
    virtual void registerExternalDirectory(const QString& id, const QString& name,
                                           const QString& physicalPath, const QDateTime& registeredAt,
                                           bool isPersistent) = 0;
};

}  // namespace qd::tessary
