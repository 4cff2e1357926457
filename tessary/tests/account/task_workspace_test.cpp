#include "framework/core/errors.h"
#include "framework/storage/sqlite_database.h"
#include "tessary/tests/account/account_test_support.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using qd::test::runTask;

const Json kMinimal{{"id", "w"},
                    {"name", "n"},
                    {"physicalPath", "/p"},
                    {"createdAt", "2025-03-07T09:05:02.417"},
                    {"modifiedAt", "2025-03-07T09:05:02.417"}};

TEST(Workspace, ReadsDefaultsForMissingAndUnknownValues) {
    Json project = kMinimal;
    project["type"] = "project";
    const Workspace read = Workspace::fromJson(project);
    EXPECT_EQ(read.type, WorkspaceType::project);
    EXPECT_EQ(read.status, WorkspaceStatus::ready);
    EXPECT_EQ(read.quota, QuotaLimit{});
    EXPECT_EQ(read.quota.warningThreshold, 80);
    EXPECT_EQ(read.statistics, TaskWorkspaceStatistics{});
    EXPECT_TRUE(read.subdirectories.isEmpty());
    EXPECT_EQ(read.metadata, Json::object());

    Json odd = kMinimal;
    odd["type"] = "galaxy";
    odd["status"] = 3;
    EXPECT_EQ(Workspace::fromJson(odd).type, WorkspaceType::userDefined);
    EXPECT_EQ(Workspace::fromJson(odd).status, WorkspaceStatus::ready);

    Json missing = kMinimal;
    missing.erase("physicalPath");
    EXPECT_THROW(Workspace::fromJson(missing), framework::JsonError);
    Json badTime = kMinimal;
    badTime["createdAt"] = "yesterday";
    EXPECT_THROW(Workspace::fromJson(badTime), framework::JsonError);
}

TEST(Workspace, JsonRoundTripKeepsEveryFieldAndKeyOrder) {
    Json full = kMinimal;
    full["type"] = "supervisorProject";
    full["isExternal"] = true;
    full["status"] = "busy";
    full["lastAccessedAt"] = "2025-03-08T10:00:00.000";
    full["metadata"] = {{"b", 1}, {"a", {1, 2}}};
    full["subdirectories"] = {{"zeta", {{"name", "zeta"}, {"displayName", "Z"}, {"maxAge", 86400}}},
                              {"alpha", {{"name", "alpha"}, {"displayName", "A"}, {"readOnly", true}}}};
    full["quota"] = {{"maxSize", 10}, {"maxFileCount", 2}, {"maxFileSize", 5}, {"warningThreshold", 90}};
    full["statistics"] = {{"fileCount", 3},
                          {"directoryCount", 1},
                          {"totalSize", 99},
                          {"aiGeneratedCount", 2},
                          {"lastScanTime", "2025-03-08T10:00:00.000"}};
    full["clientId"] = "c1";
    full["tags"] = {"x"};
    const Workspace read = Workspace::fromJson(full);
    EXPECT_EQ(read.subdirectories[0].first, "zeta");
    EXPECT_EQ(read.subdirectories[0].second.maxAge, 86400);
    const Json written = read.toJson();
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "type", "physicalPath", "isExternal", "status",
                                              "createdAt", "modifiedAt", "lastAccessedAt", "metadata",
                                              "subdirectories", "quota", "statistics", "clientId", "tags"}));
    const Workspace again = Workspace::fromJson(written);
    EXPECT_EQ(again.toJson(), written);
    EXPECT_EQ(written["subdirectories"]["zeta"]["maxAge"], 86400);
    EXPECT_EQ(read.toString(), "Workspace(id: w, name: n, type: WorkspaceType.supervisorProject, path: /p)");
    EXPECT_EQ(WorkspaceException("Workspace not found", QStringLiteral("w")).toString(),
              "WorkspaceException: Workspace not found (workspace: w)");
}

TEST(WorkspaceManager, CreatesTheSupervisorWorkspaceOnceWithItsZones) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    runTask(agent.workspaces.setCurrentAccount(QStringLiteral("42")));
    const Workspace first = runTask(agent.workspaces.createSupervisorWorkspace("42"));
    EXPECT_EQ(first.id, "supervisor_42");
    EXPECT_EQ(first.name, "我的工作区");
    EXPECT_EQ(first.physicalPath, agent.accountDir("42") + "/workspace");
    for (const char* zone : {"projects", "templates", "exports", "scratch"}) {
        EXPECT_TRUE(QFileInfo(first.physicalPath + "/" + zone).isDir()) << zone;
    }
    EXPECT_EQ(first.metadata["accountId"], "42");
    EXPECT_EQ(first.subdirectories.size(), 4);
    EXPECT_EQ(first.subdirectories[1].second.displayName, "模板库");

    runTask(agent.database.database())->execute("DELETE FROM workspaces");
    const Workspace second =
        runTask(agent.workspaces.createSupervisorWorkspace("42", QStringLiteral("Other"), Json::object()));
    EXPECT_EQ(second.name, "我的工作区");
    EXPECT_TRUE(runTask(agent.database.queryWorkspaceRegistry(QStringLiteral("42"))).isEmpty())
        << "a registered supervisor workspace is returned without saving";
}

TEST(WorkspaceManager, UserWorkspacesPersistPerAccountWithNormalisedPaths) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    runTask(agent.workspaces.setCurrentAccount(QStringLiteral("42")));
    const QString library = agent.home.path() + "/library";
    QDir().mkpath(library);
    const QString given = agent.home.path() + "//library/.";
    const Workspace made = runTask(
        agent.workspaces.createUserWorkspace(Json{{"kind", "praxis"}}, given, QStringLiteral("Library")));
    const Workspace twin = runTask(agent.workspaces.createUserWorkspace(Json::object(), library, "Twin"));
    EXPECT_NE(made.id, twin.id) << "two workspaces in one millisecond keep their own ids";
    EXPECT_EQ(made.physicalPath, library);
    EXPECT_EQ(made.metadata["sourcePath"], given.toStdString());
    EXPECT_EQ(made.metadata["kind"], "praxis");
    EXPECT_TRUE(made.isExternal);
    EXPECT_EQ(made.quota.maxFileCount, 50000);
    EXPECT_TRUE(QFileInfo(library + "/artifacts").isDir());
    EXPECT_TRUE(QFileInfo(library + "/cache").isDir());
    EXPECT_TRUE(agent.resolver.calls.contains("external " + made.id + " " + library + " persistent"));

    try {
        runTask(agent.workspaces.createUserWorkspace(Json::object(), library + "/missing", "x"));
        ADD_FAILURE() << "a missing folder is refused";
    } catch (const WorkspaceException& error) {
        EXPECT_EQ(error.message(), "Directory does not exist: " + library + "/missing");
        EXPECT_EQ(error.workspaceId(), std::nullopt);
    }

    // Another manager over the same database finds them for this account only.
    WorkspaceManager reloaded(agent.paths, agent.database, agent.clock);
    runTask(reloaded.setCurrentAccount(QStringLiteral("42")));
    ASSERT_TRUE(reloaded.getWorkspace(made.id));
    EXPECT_EQ(reloaded.getWorkspace(made.id)->toJson(), made.toJson());
    runTask(reloaded.setCurrentAccount(QStringLiteral("43")));
    EXPECT_TRUE(reloaded.workspaces().isEmpty());
}

TEST(WorkspaceManager, SwitchingTellsTheResolverAndTheListeners) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    runTask(agent.workspaces.setCurrentAccount(QStringLiteral("42")));
    const Workspace supervisor = runTask(agent.workspaces.createSupervisorWorkspace("42"));
    std::optional<Workspace> published;
    QObject::connect(&agent.workspaces, &WorkspaceManager::currentWorkspaceChanged,
                     [&published](const std::optional<Workspace>& workspace) { published = workspace; });
    agent.resolver.calls.clear();
    runTask(agent.workspaces.switchWorkspace(supervisor.id));
    EXPECT_EQ(agent.resolver.calls,
              (QStringList{"root " + supervisor.physicalPath, "cwd " + supervisor.physicalPath}));
    EXPECT_EQ(published, supervisor);
    EXPECT_THROW(runTask(agent.workspaces.switchWorkspace("nope")), WorkspaceException);
}

}  // namespace
}  // namespace qd::tessary
