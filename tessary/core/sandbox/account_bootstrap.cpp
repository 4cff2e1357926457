#include "tessary/core/sandbox/account_bootstrap.h"

#include "framework/core/keyed_async_lock.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/workspace/workspace_manager.h"
#include "tessary/data/storage/database_helper.h"

namespace qd::tessary {

namespace {

const QString kLockKey = QStringLiteral("account");

// The resource registry and the plug-in manager are not part of this build: their steps end
// where they would when none is registered.
QCoro::Task<> preloadResourceRegistry(QString) {
    co_return;
}

QCoro::Task<> loadAccountPlugins(QString) {
    co_return;
}

}  // namespace

AccountRuntime& AccountRuntime::process() {
    static framework::KeyedAsyncLock lock;
    static AccountRuntime runtime{&UnifiedPathService::instance(), &DatabaseHelper::instance(),
                                  &WorkspaceManager::instance(), &PathResolver::instance(), &lock};
    return runtime;
}

bool isPlainAccountId(const QString& accountId) {
    return !accountId.isEmpty() && accountId != u"." && accountId != u".." && !accountId.contains(u'/') &&
           !accountId.contains(u'\\') && !accountId.contains(QChar(0));
}

QCoro::Task<AccountInitResult> initializeForAccount(QString accountId) {
    co_return co_await initializeForAccount(AccountRuntime::process(), accountId);
}

QCoro::Task<AccountInitResult> initializeForAccount(AccountRuntime runtime, QString accountId) {
    auto guard = co_await runtime.lock->acquire(kLockKey);
    qCInfo(lcTessary).noquote() << "=== Account initialization: " + accountId + " ===";
    try {
        if (!isPlainAccountId(accountId)) {
            throw framework::Error(QStringLiteral("the account id is not a plain folder name"));
        }
        qCDebug(lcTessary) << "Step 1: account directories";
        runtime.paths->initializeAccountDirectories(accountId);
        qCDebug(lcTessary) << "Step 2: account database";
        co_await runtime.database->initForAccount(accountId);
        qCDebug(lcTessary) << "Step 3: path resolver account";
        if (runtime.resolver) {
            runtime.resolver->setCurrentAccount(accountId);
        }
        qCDebug(lcTessary) << "Step 4: workspace registry";
        co_await runtime.workspaces->setCurrentAccount(accountId);
        qCDebug(lcTessary) << "Step 5: supervisor workspace";
        co_await runtime.workspaces->createSupervisorWorkspace(accountId);
        qCDebug(lcTessary) << "Step 6: resource registry";
        co_await preloadResourceRegistry(accountId);
        qCDebug(lcTessary) << "Step 7: plug-ins";
        co_await loadAccountPlugins(accountId);
        qCDebug(lcTessary) << "Step 8: skills";
    } catch (const std::exception& error) {
        qCCritical(lcTessary).noquote()
            << "Account initialization failed for " + accountId + ": " + QString::fromUtf8(error.what());
        co_return AccountInitResult::fail();
    }
    qCInfo(lcTessary).noquote() << "=== Account initialized: " + accountId + " ✅ ===";
    co_return AccountInitResult::ok();
}

QCoro::Task<> cleanupForAccount() {
    co_await cleanupForAccount(AccountRuntime::process());
}

QCoro::Task<> cleanupForAccount(AccountRuntime runtime) {
    auto guard = co_await runtime.lock->acquire(kLockKey);
    qCInfo(lcTessary) << "=== Account cleanup ===";
    co_await runtime.workspaces->setCurrentAccount(std::nullopt);
    if (runtime.resolver) {
        runtime.resolver->setCurrentAccount(std::nullopt);
    }
    co_await runtime.database->resetAccount();
    detachKivoKbBridge();
    qCInfo(lcTessary) << "=== Account cleanup complete ===";
}

QCoro::Task<> reloadKivoResources(QString, QString) {
    co_return;
}

void detachKivoKbBridge() {}

void resetAccountRuntime() {
    AccountRuntime& runtime = AccountRuntime::process();
    runtime.workspaces->reset();
    runtime.database->close();
    runtime.paths->clearCache();
}

}  // namespace qd::tessary
