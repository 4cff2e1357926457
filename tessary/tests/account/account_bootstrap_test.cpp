#include "framework/core/locator.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/tests/account/account_test_support.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using qd::test::runTask;

TEST(AccountBootstrap, TwoAccountsInOneHomeKeepTheirOwnDatabasesWorkspacesAndSessions) {
    test::AgentHome agent;
    SessionStorage sessions;  // the one shared file in the documents folder
    const SessionUserContext adaContext{1, 5, 42};
    const SessionUserContext benContext{1, 6, 43};

    EXPECT_TRUE(runTask(initializeForAccount(agent.runtime(), "42")).success);
    EXPECT_EQ(agent.database.currentAccountPath(), agent.accountDir("42") + "/42_v3.db");
    EXPECT_EQ(agent.workspaces.currentAccountId(), "42");
    EXPECT_TRUE(agent.workspaces.getWorkspace("supervisor_42"));
    SessionManager ada("sandbox_a", sessions, agent.clock, adaContext);
    const SessionPtr adas = runTask(ada.createSession(QStringLiteral("Ada's")));
    runTask(cleanupForAccount(agent.runtime()));
    EXPECT_EQ(agent.database.currentAccountPath(), std::nullopt);
    EXPECT_EQ(agent.workspaces.currentAccountId(), std::nullopt);

    EXPECT_TRUE(runTask(initializeForAccount(agent.runtime(), "43")).success);
    EXPECT_EQ(agent.database.currentAccountPath(), agent.accountDir("43") + "/43_v3.db");
    QStringList registered;
    for (const Workspace& workspace : agent.workspaces.workspaces()) {
        registered << workspace.id;
    }
    EXPECT_EQ(registered, QStringList{"supervisor_43"});
    SessionManager ben("sandbox_b", sessions, agent.clock, benContext);
    EXPECT_EQ(runTask(ben.loadSession(adas->id)), nullptr);
    EXPECT_TRUE(runTask(sessions.loadAllSessions(benContext)).isEmpty());
    EXPECT_EQ(runTask(sessions.loadAllSessions(adaContext)).size(), 1);

    EXPECT_EQ(agent.resolver.calls.filter("account "),
              (QStringList{"account 42", "account none", "account 43"}));
    EXPECT_EQ(QFileInfo(agent.accountDir("42")).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(AccountBootstrap, PreloadsTheRegisteredResourceRegistryAndDetachesItsStoreAtCleanup) {
    test::AgentHome agent;
    const QString skillPath = agent.accountDir("42") + "/skills/notes/SKILL.md";
    QDir().mkpath(QFileInfo(skillPath).absolutePath());
    QFile skill(skillPath);
    ASSERT_TRUE(skill.open(QIODevice::WriteOnly));
    skill.write("---\nname: notes\ndescription: Takes notes\n---\nBody");
    skill.close();
    framework::Locator& locator = framework::Locator::instance();
    auto registry = std::make_shared<ResourceRegistry>(agent.paths);
    auto store = std::make_shared<ResourceRegistryStore>();
    locator.registerSingleton<ResourceRegistry>(registry);
    locator.registerSingleton<ResourceRegistryStore>(store);

    EXPECT_TRUE(runTask(initializeForAccount(agent.runtime(), "42")).success);
    EXPECT_TRUE(registry->isPreloaded());
    EXPECT_EQ(registry->accountId(), "42");
    ASSERT_EQ(store->skills().get().size(), 1);
    EXPECT_EQ(store->skills().get().first().name, "notes");
    runTask(cleanupForAccount(agent.runtime()));
    EXPECT_FALSE(store->isAttached());
    EXPECT_TRUE(store->skills().get().isEmpty());
    locator.unregister<ResourceRegistryStore>();
    locator.unregister<ResourceRegistry>();
}

TEST(AccountBootstrap, AnUnopenableDatabaseFailsBeforeTheWorkspaces) {
    test::AgentHome agent;
    const QString database = agent.accountDir("42") + "/42_v3.db";
    QDir().mkpath(database);  // a folder where the file should be
    EXPECT_FALSE(runTask(initializeForAccount(agent.runtime(), "42")).success);
    EXPECT_EQ(agent.workspaces.currentAccountId(), std::nullopt);
    EXPECT_FALSE(agent.workspaces.isInitialized());
}

TEST(AccountBootstrap, AnAccountIdThatIsNotAPlainNameTouchesNothing) {
    test::AgentHome agent;
    for (const char* id : {"", "..", "../escape", "a/b", "a\\b"}) {
        EXPECT_FALSE(runTask(initializeForAccount(agent.runtime(), id)).success) << id;
    }
    EXPECT_FALSE(QFileInfo::exists(agent.home.homePath() + "/.tessary"));
}

TEST(AccountBootstrap, OverlappingBootstrapsRunOneAfterTheOther) {
    test::AgentHome agent;
    auto held = runTask([](framework::KeyedAsyncLock* lock) -> QCoro::Task<framework::KeyedAsyncLock::Guard> {
        co_return co_await lock->acquire(QStringLiteral("account"));
    }(&agent.lock));
    auto waiting = initializeForAccount(agent.runtime(), "42");
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(agent.accountDir("42"))) << "the second waits for the first";
    held.release();
    EXPECT_TRUE(runTask(std::move(waiting)).success);
    EXPECT_TRUE(QFileInfo::exists(agent.accountDir("42")));
}

}  // namespace
}  // namespace qd::tessary
