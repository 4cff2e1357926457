#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {
class KeyedAsyncLock;
}

namespace qd::tessary {

class DatabaseHelper;
class PathResolverLink;
class UnifiedPathService;
class WorkspaceManager;

// The outcome of an account bootstrap; the bootstrap itself never raises.
struct AccountInitResult {
    bool success = false;

    static AccountInitResult ok() { return {true}; }
    static AccountInitResult fail() { return {false}; }
};

// The singletons an account bootstrap drives. One bootstrap or clean-up runs at a time per
// runtime (start-up and the kit hosts may ask at once); the others wait their turn.
struct AccountRuntime {
    UnifiedPathService* paths = nullptr;
    DatabaseHelper* database = nullptr;
    WorkspaceManager* workspaces = nullptr;
    PathResolverLink* resolver = nullptr;
    framework::KeyedAsyncLock* lock = nullptr;

    // The process's singletons.
    static AccountRuntime& process();
};

// Moves the agent runtime onto the account: its directory tree (owner-only), its database
// `<id>_v3.db`, the path resolver's account, its workspace registry and supervisor workspace.
// A failing step ends the sequence (steps done stay done) and gives fail(). An account id that is
// not a plain folder name fails before anything is touched.
QCoro::Task<AccountInitResult> initializeForAccount(QString accountId);
QCoro::Task<AccountInitResult> initializeForAccount(AccountRuntime runtime, QString accountId);

// Lets go of the account: workspace registry and resolver without an account, the legacy
// database current again. Failures reach the caller.
QCoro::Task<> cleanupForAccount();
QCoro::Task<> cleanupForAccount(AccountRuntime runtime);

// Refreshes one assistant workspace's resources; nothing while no resource registry exists.
QCoro::Task<> reloadKivoResources(QString accountId, QString kivoId);
// Detaches the assistant workspaces' knowledge-base bridge; none is ever registered.
void detachKivoKbBridge();

// Forgets what the process's runtime knew of accounts: cached paths (the home may have moved),
// the open account database, the workspace registry. For the end of the process and for tests.
void resetAccountRuntime();

// True for an account id usable as one folder name under the accounts root.
bool isPlainAccountId(const QString& accountId);

}  // namespace qd::tessary
