#include "tessary/core/sandbox/account_bootstrap.h"

#include "framework/config/config.h"
#include "framework/core/keyed_async_lock.h"
#include "framework/core/locator.h"
#include "framework/stores/auth_store.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/workspace/workspace_manager.h"
#include "tessary/data/storage/database_helper.h"
#include "tessary/stores/resource_registry_store.h"

namespace qd::tessary {

namespace {

const QString kLockKey = QStringLiteral("account");

// The signed-in merchant, else the installation's default merchant code.
QString currentMerchant() {
    framework::Locator& locator = framework::Locator::instance();
    if (locator.isReady<framework::AuthStore>()) {
        const QString merchant = locator.get<framework::AuthStore>()->merchant().get();
        if (!merchant.isEmpty()) {
            return merchant;
        }
    }
    return framework::Config::merchant.toLower();
}

// Loads the registry's namespaces for the account; a failure is only logged.
QCoro::Task<> preloadResourceRegistry(QString accountId) {
    framework::Locator& locator = framework::Locator::instance();
    if (!locator.isReady<ResourceRegistry>()) {
        co_return;
    }
    const std::shared_ptr<ResourceRegistry> registry = locator.get<ResourceRegistry>();
    const QString merchant = currentMerchant();
    qCInfo(lcTessary).noquote() << "ResourceRegistry preload: merchant=" + merchant + ", accountId=" + accountId;
    try {
        if (locator.isReady<ResourceRegistryStore>()) {
            locator.get<ResourceRegistryStore>()->attachRegistry(*registry);
        }
        co_await registry->preloadAll(merchant, accountId);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "_preloadResourceRegistry: preloadAll failed: " + QString::fromUtf8(error.what());
    }
}

// The account's plug-ins are read by the registry's preload; no separate plug-in manager exists.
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
    if (framework::Locator::instance().isReady<ResourceRegistryStore>()) {
        framework::Locator::instance().get<ResourceRegistryStore>()->detachRegistry();
    }
    qCInfo(lcTessary) << "=== Account cleanup complete ===";
}

QCoro::Task<> reloadKivoResources(QString accountId, QString kivoId) {
    framework::Locator& locator = framework::Locator::instance();
    if (!locator.isReady<ResourceRegistry>()) {
        co_return;
    }
    const std::shared_ptr<ResourceRegistry> registry = locator.get<ResourceRegistry>();
    co_await registry->reloadKivoNamespace(accountId, kivoId);
}

void detachKivoKbBridge() {}

void resetAccountRuntime() {
    AccountRuntime& runtime = AccountRuntime::process();
    runtime.workspaces->reset();
    runtime.database->close();
    runtime.paths->clearCache();
}

}  // namespace qd::tessary
