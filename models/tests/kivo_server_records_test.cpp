#include "models/kivo/kivo_server_records.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

TEST(KivoDreamSyncRun, FallbackKeysAndValueRules) {
    const struct {
        const char* name;
        const char* json;
        std::optional<qint64> kivoId;
    } cases[] = {
        {"snake_case text", R"({"kivo_id": "12"})", 12},
        {"first key null", R"({"kivoId": null, "kivo_id": 7})", 7},
        {"first key unparsable", R"({"kivoId": "abc", "kivo_id": 7})", std::nullopt},
        {"fraction", R"({"kivoId": 3.8})", 3},
        {"missing", "{}", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KivoDreamSyncRunEntity::fromJson(Json::parse(c.json)).kivoId, c.kivoId) << c.name;
    }
    const auto run = KivoDreamSyncRunEntity::fromJson(Json::parse(R"({
        "id": 5, "scope": "", "error": "超时", "summary": "", "started_at": "100", "syncAttempts": "x",
        "result_json": "{\"a\": 1}", "metadata": "[1]", "sync_status": "pending", "scheduledFor": true})"));
    EXPECT_EQ(run.id, QStringLiteral("5"));
    EXPECT_EQ(run.scope, QStringLiteral("account"));
    EXPECT_EQ(run.errorMessage, QStringLiteral("超时"));
    EXPECT_FALSE(run.summary);
    EXPECT_EQ(run.startedAt, 100);
    EXPECT_EQ(run.syncAttempts, 0);
    EXPECT_EQ(run.scheduledFor, 0);
    EXPECT_EQ(run.resultJson, Json::parse(R"({"a": 1})"));
    EXPECT_EQ(run.metadata, Json::object());
    EXPECT_EQ(run.syncStatus, QStringLiteral("pending"));
    EXPECT_EQ(KivoDreamSyncRunEntity::fromJson(Json::parse(R"({"resultJson": "{bad"})")).resultJson,
              Json::object());
    const Json written = run.toJson();
    EXPECT_EQ(test::keysOf(written),
              (std::vector<std::string>{"id", "scope", "kivoId", "kivoDirName", "status", "syncStatus",
                                        "scheduledFor", "startedAt", "completedAt", "syncedAt",
                                        "syncAttempts", "summary", "outputMarkdown", "resultJson",
                                        "errorMessage", "syncError", "metadata"}));
    EXPECT_EQ(KivoDreamSyncRunEntity::fromJson(written), run);
}

TEST(KivoDreamSync, RequestsAndResults) {
    KivoDreamSyncPullRequest pull;
    pull.userId = 3;
    pull.scope = QStringLiteral("account");
    pull.limit = 20;
    EXPECT_EQ(test::keysOf(pull.toJson()),
              (std::vector<std::string>{"userId", "deviceId", "scope", "cursor", "limit"}));
    pull.kivoId = 4;
    pull.syncStatus = QStringLiteral("failed");
    EXPECT_EQ(test::keysOf(pull.toJson()), (std::vector<std::string>{"userId", "deviceId", "scope", "cursor",
                                                                     "limit", "kivoId", "syncStatus"}));

    KivoDreamSyncPushRequest push;
    push.opId = QStringLiteral("op");
    push.runs.append(KivoDreamSyncRunEntity{});
    EXPECT_EQ(test::keysOf(push.toJson()),
              (std::vector<std::string>{"userId", "deviceId", "opId", "scope", "runs"}));
    EXPECT_EQ(push.toJson()["deviceId"], "");

    const auto result =
        KivoDreamSyncPullResult::fromJson(Json::parse(R"({"runs": [{"id": "r"}, 5, "x"], "cursor": "9"})"));
    EXPECT_EQ(result.runs.size(), 1);
    EXPECT_EQ(result.cursor, 9);
    EXPECT_EQ(KivoDreamSyncPullResult::fromJson(Json::parse(R"({"runs": {"id": "r"}})")).runs.size(), 0);
    EXPECT_EQ(
        KivoDreamSyncPushResult::fromJson(Json::parse(R"({"runsCount": 3, "runs_count": 5})")).runsCount, 3);
    EXPECT_EQ(KivoDreamSyncPushResult::fromJson(Json::parse(R"({"runs_count": 5})")).runsCount, 5);
}

TEST(KivoCloudCopies, ConfigAndMemoryEntities) {
    const auto config = KivoConfigEntity::fromJson(
        Json::parse(R"({"id": "0", "kivoId": 3, "configJson": {"a": 1}, "version": 2.5, "updatedAt": 99})"));
    EXPECT_EQ(config.configJson, QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(config.version, 2);
    const Json written = config.toJson();
    EXPECT_EQ(test::keysOf(written), (std::vector<std::string>{"id", "kivoId", "configJson", "version"}));
    EXPECT_TRUE(written["id"].is_null());
    const auto memory = KivoMemoryEntity::fromJson(
        Json::parse(R"({"id": 8, "kivoId": "3", "topic": "MEMORY", "content": null, "scope": "global"})"));
    EXPECT_EQ(memory.content, QString());
    EXPECT_EQ(memory.kivoId, 3);
    EXPECT_EQ(memory.toJson()["id"], 8);
    EXPECT_EQ(test::keysOf(memory.toJson()),
              (std::vector<std::string>{"id", "kivoId", "topic", "content", "scope", "version"}));
}

}  // namespace
}  // namespace qd::models
