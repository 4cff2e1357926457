#include "framework/storage/sqlite_database.h"
#include "tessary/tests/account/account_test_support.h"
#include "testing/run_task.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using qd::test::runTask;

QStringList namesOf(framework::SqliteDatabase& db, framework::Sql sql) {
    QStringList names;
    for (const auto& row : db.query(sql)) {
        names << row.toString(0);
    }
    return names;
}

TEST(DatabaseHelper, OpensTheAccountFileOnceWithTheWholeSchema) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    const auto first = runTask(agent.database.database());
    runTask(agent.database.initForAccount("42"));
    EXPECT_EQ(runTask(agent.database.database()), first);
    EXPECT_EQ(first->path(), agent.accountDir("42") + "/42_v3.db");
    EXPECT_EQ(
        namesOf(*first, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
        (QStringList{"messages", "patient_demographics", "patient_medical_info", "patients", "task_configs",
                     "task_history", "task_outputs", "tasks", "workspace_files", "workspaces"}));
    EXPECT_EQ(
        namesOf(*first, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'").size(),
        20);
    EXPECT_EQ(first->queryOne("PRAGMA foreign_keys").toInt(0), 1);
}

TEST(DatabaseHelper, TheRegistryKeepsEachAccountsWorkspacesApart) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    const Json first{{"id", "w1"}, {"metadata", {{"userId", 7}, {"profileId", 9}}}};
    runTask(agent.database.upsertWorkspaceRegistry(first, QStringLiteral("42")));
    runTask(
        agent.database.upsertWorkspaceRegistry(Json{{"id", "w1"}, {"name", "again"}}, QStringLiteral("42")));
    runTask(agent.database.upsertWorkspaceRegistry(Json{{"id", "w2"}}, QStringLiteral("43")));

    EXPECT_EQ(runTask(agent.database.queryWorkspaceRegistry(QStringLiteral("42"))),
              (QList<Json>{Json{{"id", "w1"}, {"name", "again"}}}));
    EXPECT_EQ(runTask(agent.database.queryWorkspaceRegistry(QStringLiteral("44"))), QList<Json>{});
    EXPECT_EQ(runTask(agent.database.queryWorkspaceRegistry(std::nullopt)).size(), 2);

    runTask(agent.database.upsertWorkspaceRegistry(first, QStringLiteral("42")));
    const auto row =
        runTask(agent.database.database())
            ->queryOne("SELECT client_user_id, client_archive_id FROM workspaces WHERE id = 'w1'");
    EXPECT_EQ(row.toInt64(0), 7);
    EXPECT_EQ(row.toInt64(1), 9);

    const Json wrongKind{{"id", "w3"}, {"metadata", {{"userId", "seven"}}}};
    EXPECT_THROW(runTask(agent.database.upsertWorkspaceRegistry(wrongKind, QStringLiteral("42"))),
                 framework::JsonError);
    runTask(agent.database.database())->execute("UPDATE workspaces SET data = '[1]' WHERE id = 'w2'");
    EXPECT_EQ(runTask(agent.database.queryWorkspaceRegistry(std::nullopt)), QList<Json>{});
}

TEST(DatabaseHelper, ResetGoesBackToTheLegacyFileAtTheNextAccess) {
    test::AgentHome agent;
    runTask(agent.database.initForAccount("42"));
    runTask(agent.database.resetAccount());
    EXPECT_FALSE(agent.database.isOpen());
    EXPECT_EQ(agent.database.currentAccountPath(), std::nullopt);
    EXPECT_EQ(runTask(agent.database.database())->path(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/velfx.db");
}

}  // namespace
}  // namespace qd::tessary
