#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/runtime/run_date_time.h"
#include "tessary/core/scenario/runtime/scenario_run.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::writtenText;

RunDateTime at(const char* text) {
    return *RunDateTime::parse(text);
}

// A run with every field set, nested records included.
ScenarioRun fullRun() {
    ScenarioRun run;
    run.runId = QStringLiteral("r1");
    run.scenarioId = QStringLiteral("creative");
    run.scenarioVersion = QStringLiteral("1.2.0");
    run.runtimeScope = ScenarioRuntimeScope::account;
    run.kivoId = QStringLiteral("k");
    run.workspaceId = QStringLiteral("w");
    run.ownerUserId = 12;
    run.projectId = 7;
    run.patientId = QStringLiteral("p");
    run.customerId = QStringLiteral("c");
    run.merchant = QStringLiteral("m");
    run.product = 1;
    run.host = QStringLiteral("research-desktop");
    run.hostContext = parsedJson(R"({"lang":"zh"})");
    run.sessionId = QStringLiteral("s");
    run.sandboxId = QStringLiteral("b");
    run.workspacePath = QStringLiteral("/w");
    run.status = ScenarioRunStatus::waitingInput;
    run.launchArgs = parsedJson(R"({"a":1})");
    run.scenarioSnapshot = parsedJson(R"({"contentHash":"h"})");
    run.context = parsedJson(R"({"c":true})");
    run.stepState = parsedJson(R"({"step":2})");
    run.formState = parsedJson(R"({"name":"安"})");
    run.uiState = parsedJson(R"({"tab":1})");
    run.state = parsedJson(R"({"draft":{"x":1.5}})");
    run.createdAt = at("2024-05-01T08:30:00.000");
    run.updatedAt = at("2024-05-01T09:00:00.123456");
    run.completedAt = at("2024-05-02T00:00:00.000Z");
    run.lastError = QStringLiteral("boom");
    run.metaSchemaVersion = 2;
    run.scope = ScenarioRunScope::patient;
    run.benchId = QStringLiteral("creative");
    run.scenarioType = 8;
    run.profileKey = ProfileKey{3, 12, QStringLiteral("Ann")};
    run.patients = {SubjectEntry{ProfileKey{3, 12, QStringLiteral("Ann")}, QStringLiteral("lead"),
                                 at("2024-05-01T08:30:00.000")}};
    run.outputsSummary = parsedJson(R"({"o":1})");
    run.windowsSummary = parsedJson(R"({"w":1})");
    run.syncState = RunSyncState{QStringLiteral("synced"), at("2024-05-01T10:00:00.000Z"),
                                 QStringLiteral("rev"), QStringLiteral("code"), 2};
    run.lifecycle = RunLifecycle{at("2024-05-01T08:30:00.000"), 1, at("2024-05-01T08:40:00.000"),
                                 std::nullopt, QStringLiteral("done")};
    return run;
}

TEST(ScenarioRunDocuments, FullRunWritesEveryKeyInOrder) {
    const ScenarioRun run = fullRun();
    const char* identityAndDynamic =
        R"("metaSchemaVersion":2,"scope":"patient","benchId":"creative","scenarioType":8,)"
        R"("profileKey":{"userId":3,"profileId":12,"profileName":"Ann"},)"
        R"("patients":[{"profileKey":{"userId":3,"profileId":12,"profileName":"Ann"},"role":"lead","joinedAt":"2024-05-01T08:30:00.000"}],)"
        R"("outputsSummary":{"o":1},"windowsSummary":{"w":1},)"
        R"("syncState":{"status":"synced","lastSyncedAt":"2024-05-01T10:00:00.000Z","remoteRevision":"rev","shareCode":"code","pendingCount":2},)"
        R"("lifecycle":{"openedAt":"2024-05-01T08:30:00.000","pausedCount":1,"lastPausedAt":"2024-05-01T08:40:00.000","closeReason":"done"}})";
    EXPECT_EQ(
        writtenText(run.toRunJson()),
        QStringLiteral(
            R"({"runId":"r1","scenarioId":"creative","scenarioVersion":"1.2.0","runtimeScope":"account",)"
            R"("kivoId":"k","workspaceId":"w","ownerUserId":12,"projectId":7,"patientId":"p","customerId":"c",)"
            R"("merchant":"m","product":1,"host":"research-desktop","hostContext":{"lang":"zh"},"sessionId":"s",)"
            R"("sandboxId":"b","workspacePath":"/w","status":"waitingInput","launchArgs":{"a":1},)"
            R"("scenarioSnapshot":{"contentHash":"h"},"context":{"c":true},"stepState":{"step":2},)"
            R"("formState":{"name":"安"},"uiState":{"tab":1},"state":{"draft":{"x":1.5}},)"
            R"("createdAt":"2024-05-01T08:30:00.000","updatedAt":"2024-05-01T09:00:00.123456",)"
            R"("completedAt":"2024-05-02T00:00:00.000Z","lastError":"boom",)") +
            QString::fromUtf8(identityAndDynamic));
    EXPECT_EQ(
        writtenText(run.toStateJson()),
        QStringLiteral(
            R"({"runId":"r1","scenarioId":"creative","status":"waitingInput","runtimeScope":"account",)"
            R"("sessionId":"s","sandboxId":"b","kivoId":"k","workspaceId":"w","ownerUserId":12,"projectId":7,)"
            R"("patientId":"p","customerId":"c","merchant":"m","product":1,"host":"research-desktop",)"
            R"("hostContext":{"lang":"zh"},"workspacePath":"/w","context":{"c":true},"stepState":{"step":2},)"
            R"("formState":{"name":"安"},"uiState":{"tab":1},"state":{"draft":{"x":1.5}},)"
            R"("updatedAt":"2024-05-01T09:00:00.123456","completedAt":"2024-05-02T00:00:00.000Z",)"
            R"("lastError":"boom",)") +
            QString::fromUtf8(identityAndDynamic));

    test::FakeClock clock;
    const Json runJson = run.toRunJson();
    const Json stateJson = run.toStateJson();
    EXPECT_EQ(ScenarioRun::fromJson(runJson, &stateJson, clock), run);
}

TEST(ScenarioRunDocuments, MinimalRunLeavesOutWhatIsEmptyOrAbsent) {
    ScenarioRun run;
    run.runId = QStringLiteral("r");
    run.scenarioId = QStringLiteral("s");
    run.createdAt = at("2024-05-01T08:30:00.000");
    run.updatedAt = run.createdAt;
    EXPECT_EQ(
        writtenText(run.toRunJson()),
        QStringLiteral(R"({"runId":"r","scenarioId":"s","runtimeScope":"system","workspacePath":"",)"
                       R"("status":"draft","launchArgs":{},"scenarioSnapshot":{},"context":{},"state":{},)"
                       R"("createdAt":"2024-05-01T08:30:00.000","updatedAt":"2024-05-01T08:30:00.000",)"
                       R"("metaSchemaVersion":1})"));
    EXPECT_EQ(
        writtenText(run.toStateJson()),
        QStringLiteral(R"({"runId":"r","scenarioId":"s","status":"draft","runtimeScope":"system",)"
                       R"("sessionId":null,"sandboxId":null,"workspacePath":"","context":{},"state":{},)"
                       R"("updatedAt":"2024-05-01T08:30:00.000","metaSchemaVersion":1})"));
    test::FakeClock clock;
    const Json runJson = run.toRunJson();
    const Json stateJson = run.toStateJson();
    EXPECT_FALSE(ScenarioRun::fromJson(runJson, &stateJson, clock).sessionId.has_value());
}

TEST(ScenarioRunDocuments, ReaderRulesAndFallbacks) {
    test::FixedTimeZone zone;
    test::FakeClock clock;
    const RunDateTime now = RunDateTime::now(clock);
    struct Case {
        const char* name;
        const char* run;
        const char* state;  // nullptr: no state.json
        std::function<void(const ScenarioRun&)> check;
    };
    const Case cases[] = {
        {"unknown status and no runtime scope", R"({"runId":"r","scenarioId":"s","status":"done"})", nullptr,
         [&](const ScenarioRun& r) {
             EXPECT_EQ(r.status, ScenarioRunStatus::draft);
             EXPECT_EQ(r.runtimeScope, ScenarioRuntimeScope::system);
             EXPECT_EQ(r.createdAt, now);
             EXPECT_EQ(r.updatedAt, now);
             EXPECT_EQ(r.metaSchemaVersion, 1);
         }},
        {"schema version as text", R"({"runId":"r","scenarioId":"s","metaSchemaVersion":"2"})", "{}",
         [](const ScenarioRun& r) { EXPECT_EQ(r.metaSchemaVersion, 2); }},
        {"schema version from state.json", R"({"runId":"r","scenarioId":"s"})", R"({"metaSchemaVersion":2})",
         [](const ScenarioRun& r) { EXPECT_EQ(r.metaSchemaVersion, 2); }},
        {"scope differing in case hides state.json's", R"({"runId":"r","scenarioId":"s","scope":"Account"})",
         R"({"scope":"account"})", [](const ScenarioRun& r) { EXPECT_FALSE(r.scope.has_value()); }},
        {"scope from state.json when run.json has none", R"({"runId":"r","scenarioId":"s","scope":null})",
         R"({"scope":"patient"})",
         [](const ScenarioRun& r) { EXPECT_EQ(r.scope, ScenarioRunScope::patient); }},
        {"older nesting of form state", R"({"runId":"r","scenarioId":"s"})",
         R"({"state":{"formState":{"a":1},"stepState":[]},"stepState":{"s":1}})",
         [](const ScenarioRun& r) {
             EXPECT_EQ(writtenText(r.formState), QStringLiteral(R"({"a":1})"));
             EXPECT_EQ(writtenText(r.stepState), QStringLiteral(R"({"s":1})"));
             EXPECT_EQ(writtenText(r.state), QStringLiteral(R"({"formState":{"a":1},"stepState":[]})"));
         }},
        {"outputs summary: state.json wins",
         R"({"runId":"r","scenarioId":"s","outputsSummary":{"from":"run"},)"
         R"("windowsSummary":{"from":"run"}})",
         R"({"outputsSummary":{"from":"state"},"windowsSummary":null})",
         [](const ScenarioRun& r) {
             EXPECT_EQ(writtenText(r.outputsSummary), QStringLiteral(R"({"from":"state"})"));
             EXPECT_EQ(writtenText(r.windowsSummary), QStringLiteral(R"({"from":"run"})"));
         }},
        {"first non-null source wins even when unusable",
         R"({"runId":"r","scenarioId":"s","lifecycle":{"openedAt":"2024-01-01T00:00:00.000"}})",
         R"({"lifecycle":{"openedAt":""}})",
         [](const ScenarioRun& r) { EXPECT_FALSE(r.lifecycle.has_value()); }},
        {"profile key from subjectId text",
         R"({"runId":"r","scenarioId":"s","profileKey":{"subjectId":"12"}})", nullptr,
         [](const ScenarioRun& r) {
             ASSERT_TRUE(r.profileKey.has_value());
             EXPECT_EQ(r.profileKey->userId, 0);
             EXPECT_EQ(r.profileKey->profileId, 12);
             EXPECT_EQ(r.profileKey->profileName, u"");
         }},
        {"profile key with only a user id is not valid",
         R"({"runId":"r","scenarioId":"s","subjectKey":{"userId":4,"subjectName":"Bo"}})", nullptr,
         [](const ScenarioRun& r) {
             ASSERT_TRUE(r.profileKey.has_value());
             EXPECT_FALSE(r.profileKey->isValid());
             EXPECT_EQ(r.profileKey->profileName, u"Bo");
         }},
        {"empty profile key object", R"({"runId":"r","scenarioId":"s","profileKey":{}})",
         R"({"profileKey":{"profileId":5}})",
         [](const ScenarioRun& r) { EXPECT_FALSE(r.profileKey.has_value()); }},
        {"profile key as text", R"({"runId":"r","scenarioId":"s","profileKey":"12"})", nullptr,
         [](const ScenarioRun& r) { EXPECT_FALSE(r.profileKey.has_value()); }},
        {"profile key from state.json", R"({"runId":"r","scenarioId":"s"})",
         R"({"subjectKey":{"archiveId":9}})",
         [](const ScenarioRun& r) { EXPECT_EQ(r.profileKey->profileId, 9); }},
        {"patients keep only usable entries",
         R"({"runId":"r","scenarioId":"s","patients":[3,{"role":"x"},{"subjectKey":{"profileId":2},"joinedAt":"bad"}]})",
         nullptr,
         [&](const ScenarioRun& r) {
             ASSERT_EQ(r.patients.size(), 1);
             EXPECT_EQ(r.patients[0].profileKey.profileId, 2);
             EXPECT_EQ(r.patients[0].joinedAt, now);
         }},
        {"patients that are no list", R"({"runId":"r","scenarioId":"s","patients":{"a":1}})",
         R"({"patients":[{"profileKey":{"profileId":1}}]})",
         [](const ScenarioRun& r) { EXPECT_TRUE(r.patients.isEmpty()); }},
        {"integers from text and unusable numbers",
         R"({"runId":"r","scenarioId":"s","ownerUserId":" 12 ","projectId":1.5,"product":"x"})", nullptr,
         [](const ScenarioRun& r) {
             EXPECT_EQ(r.ownerUserId, 12);
             EXPECT_FALSE(r.projectId.has_value());
             EXPECT_FALSE(r.product.has_value());
         }},
        {"maps that are no objects", R"({"runId":"r","scenarioId":"s","hostContext":[1],"context":"x"})",
         "[]",
         [](const ScenarioRun& r) {
             EXPECT_TRUE(r.hostContext.empty());
             EXPECT_TRUE(r.context.is_object());
             EXPECT_TRUE(r.state.is_object());
         }},
        {"dates with zones and precision",
         R"({"runId":"r","scenarioId":"s","createdAt":"2024-05-01T10:30:00+02:00","updatedAt":"2024-05-01 08:30:00.1234567",)"
         R"("completedAt":"yesterday"})",
         nullptr,
         [](const ScenarioRun& r) {
             EXPECT_EQ(r.createdAt.text(), u"2024-05-01T08:30:00.000Z");
             EXPECT_EQ(r.updatedAt.text(), u"2024-05-01T08:30:00.123456");
             EXPECT_FALSE(r.completedAt.has_value());
         }},
        {"sync state defaults", R"({"runId":"r","scenarioId":"s","syncState":{}})", nullptr,
         [](const ScenarioRun& r) {
             ASSERT_TRUE(r.syncState.has_value());
             EXPECT_EQ(writtenText(r.syncState->toJson()), QStringLiteral(R"({"status":"localOnly"})"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json runJson = parsedJson(c.run);
        const std::optional<Json> stateJson =
            c.state ? std::optional<Json>(parsedJson(c.state)) : std::nullopt;
        const ScenarioRun copied = ScenarioRun::fromJson(runJson, stateJson ? &*stateJson : nullptr, clock);
        c.check(copied);
        // Taking the documents over reads the same record.
        EXPECT_EQ(ScenarioRun::fromOwnedJson(runJson, stateJson, clock), copied);
    }
}

TEST(ScenarioRunDocuments, ReaderRefusesNonTextWhereTextBelongs) {
    test::FakeClock clock;
    const char* refused[] = {
        R"({"scenarioId":"s"})",
        R"({"runId":7,"scenarioId":"s"})",
        R"({"runId":"r","scenarioId":null})",
        R"({"runId":"r","scenarioId":"s","sessionId":5})",
        R"({"runId":"r","scenarioId":"s","workspacePath":false})",
        R"({"runId":"r","scenarioId":"s","patients":[{"profileKey":{"profileId":1},"role":3}]})",
        R"({"runId":"r","scenarioId":"s","profileKey":{"profileId":1,"profileName":2}})",
        R"({"runId":"r","scenarioId":"s","lifecycle":{"openedAt":"2024-01-01","closeReason":1}})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(ScenarioRun::fromJson(parsedJson(text), nullptr, clock), framework::JsonError) << text;
    }
}

TEST(ScenarioRunDocuments, ProfileKeysCompareByProfileIdAlone) {
    const ProfileKey a{1, 7, QStringLiteral("A")};
    const ProfileKey b{2, 7, QStringLiteral("B")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    const ProfileKey negative{0, -3, {}};
    const ProfileKey zero{0, 0, {}};
    EXPECT_EQ(negative, zero);
    EXPECT_EQ(negative.identityKey(), u"0");
    EXPECT_EQ(zero.toString(), u"ProfileKey(0)");
    EXPECT_EQ(QSet<ProfileKey>({a, b, zero}).size(), 2);
}

TEST(ScenarioRunDocuments, LifecycleAndCopyWith) {
    RunLifecycle lifecycle{at("2024-05-01T08:30:00.000"), 0, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(writtenText(lifecycle.toJson()), QStringLiteral(R"({"openedAt":"2024-05-01T08:30:00.000"})"));

    const ScenarioRun run = fullRun();
    const ScenarioRun paused = run.copyWith({.status = ScenarioRunStatus::paused});
    EXPECT_EQ(paused.status, ScenarioRunStatus::paused);
    EXPECT_EQ(paused.updatedAt, run.updatedAt);
    EXPECT_EQ(paused.lastError, run.lastError);
    const ScenarioRun cleared =
        run.copyWith({.updatedAt = at("2025-01-01T00:00:00.000"), .clearLastError = true});
    EXPECT_FALSE(cleared.lastError.has_value());
    EXPECT_EQ(cleared.updatedAt.text(), u"2025-01-01T00:00:00.000");
    EXPECT_EQ(cleared.sessionId, run.sessionId);
}

TEST(RunDateTime, TextsReadAndWriteBack) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    const Case cases[] = {
        {"2024-05-01T08:30:00.000", "2024-05-01T08:30:00.000"},
        {"2024-05-01T08:30:00.000001Z", "2024-05-01T08:30:00.000001Z"},
        {"2024-05-01", "2024-05-01T00:00:00.000"},
        {"20240501T0830", "2024-05-01T08:30:00.000"},
        {"2024-05-01T08:30:00,5", "2024-05-01T08:30:00.500"},
        {"2024-05-01T08:30:00-0130", "2024-05-01T10:00:00.000Z"},
        {"2024-05-01T08:30:00 z", "2024-05-01T08:30:00.000Z"},
        {"2024-13-01T00:00:00", "2025-01-01T00:00:00.000"},
        {"+012024-05-01T00:00:00Z", "+012024-05-01T00:00:00.000Z"},
        {"-000001-01-01T00:00:00Z", "-000001-01-01T00:00:00.000Z"},
        {"", nullptr},
        {"2024-05-01T", nullptr},
        {"2024-05-01T08:", nullptr},
        {"2024-05-01T08:30:00.", nullptr},
        {"24-05-01", nullptr},
        {"2024-05-01T08:30:00Zx", nullptr},
        {"+999999-01-01", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<RunDateTime> parsed = RunDateTime::parse(c.in);
        if (c.out == nullptr) {
            EXPECT_FALSE(parsed.has_value()) << c.in;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.in;
            EXPECT_EQ(parsed->text(), QLatin1String(c.out)) << c.in;
        }
    }
}

TEST(RunDateTime, LocalValuesOrderByTheirInstant) {
    test::FixedTimeZone zone("Asia/Shanghai");
    const RunDateTime local = at("2024-05-01T08:30:00.000");
    const RunDateTime utc = at("2024-05-01T01:00:00.000Z");
    // 08:30 in Shanghai is 00:30 UTC.
    EXPECT_LT(local.epochMicros(), utc.epochMicros());
    EXPECT_EQ(utc.epochMicros() - local.epochMicros(), qint64(30) * 60 * 1000000);
    test::FakeClock clock;  // 2024-01-15 09:00 UTC
    EXPECT_EQ(RunDateTime::now(clock).text(), u"2024-01-15T17:00:00.000");
}

TEST(ScenarioContentHash, StableAndSensitiveToUiKeyOrder) {
    AgenticScenario scenario;
    scenario.scenarioId = QStringLiteral("s");
    scenario.version = QStringLiteral("1.0.0");
    scenario.location = QStringLiteral("/p/SCENARIO.md");
    scenario.content = QStringLiteral("提示");
    scenario.ui = parsedJson(R"({"a":1,"b":2})");
    const QString hash = ScenarioRun::computeScenarioContentHash(scenario);
    const QByteArray expected = framework::sha256Hex(
        QStringLiteral(
            R"({"id":"s","version":"1.0.0","location":"/p/SCENARIO.md","content":"提示",)"
            R"("output":{"format":"text","strict":false,"renderPolicy":"showText"},"ui":{"a":1,"b":2},)"
            R"("workflow":null})")
            .toUtf8());
    EXPECT_EQ(hash, QString::fromLatin1(expected));
    EXPECT_EQ(ScenarioRun::computeScenarioContentHash(scenario), hash);
    scenario.ui = parsedJson(R"({"b":2,"a":1})");
    EXPECT_NE(ScenarioRun::computeScenarioContentHash(scenario), hash);
}

}  // namespace
}  // namespace qd::tessary
