#pragma once

#include "framework/core/json.h"
#include "tessary/core/workspace/task_workspace.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class DatabaseHelper;
class PathResolverLink;
class UnifiedPathService;

// The registry of the current account's task workspaces: in memory (by id, in insertion order) and
// in the `workspaces` table of the account database. Creates the account's supervisor workspace,
// registers existing folders as user workspaces, switches the current one and tells the path
// resolver (when one is linked) about roots and external folders. UI thread only.
class WorkspaceManager : public QObject {
    Q_OBJECT

public:
    static WorkspaceManager& instance();

    WorkspaceManager(UnifiedPathService& paths, DatabaseHelper& database, framework::Clock& clock);
    ~WorkspaceManager() override;

    // The resolver told about workspace roots; none by default. It must outlive the manager.
    void setPathResolver(PathResolverLink* resolver) { resolver_ = resolver; }

    // Loads the registry of the current account once; keeps the account set before it.
    QCoro::Task<> initialize();
    // Switches the account context (absent: no account filter), reloads the registry and
    // publishes the cleared current workspace. The same account again does nothing.
    QCoro::Task<> setCurrentAccount(std::optional<QString> accountId);
    const std::optional<QString>& currentAccountId() const { return accountId_; }

    // "supervisor_<accountId>" under `<accountDir>/workspace` with its four zones; an already
    // registered one comes back unchanged.
    QCoro::Task<Workspace> createSupervisorWorkspace(
        QString accountId, std::optional<QString> displayName = std::nullopt,
        framework::Json additionalMetadata = framework::Json::object());
    // Registers an existing folder as an external "user_<ms>" workspace with its "artifacts" and
    // "cache" sub-folders. WorkspaceException when the folder does not exist.
    QCoro::Task<Workspace> createUserWorkspace(framework::Json additionalMetadata, QString directoryPath,
                                               QString displayName);
    // WorkspaceException "Workspace not found" for an unregistered id.
    QCoro::Task<> switchWorkspace(QString id);

    std::optional<Workspace> getWorkspace(const QString& id) const;
    QList<Workspace> workspaces() const { return workspaces_; }
    const std::optional<Workspace>& currentWorkspace() const { return current_; }
    bool isInitialized() const { return initialized_; }

    // Back to the state of the start: no account, no workspaces, not initialised.
    void reset();

    // Ends the change notices.
    void dispose();

signals:
    // The current workspace changed (absent when cleared).
    void currentWorkspaceChanged(const std::optional<qd::tessary::Workspace>& workspace);

private:
    QCoro::Task<> loadRegistry();
    QCoro::Task<> saveRegistry();
    void registerWorkspace(const Workspace& workspace);
    void registerWithPathResolver(const Workspace& workspace);

    UnifiedPathService& paths_;
    DatabaseHelper& database_;
    framework::Clock& clock_;
    PathResolverLink* resolver_ = nullptr;
    bool initialized_ = false;
    bool disposed_ = false;
    std::optional<Workspace> current_;
    QList<Workspace> workspaces_;  // unique ids, insertion order
    std::optional<QString> accountId_;
};

}  // namespace qd::tessary
