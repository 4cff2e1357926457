#include "models/harness/harness_admin_json.h"
#include "models/harness/harness_manifest_delta.h"
#include "models/harness/harness_package.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_policy.h"
#include "models/harness/harness_release.h"
#include "models/harness/harness_sync_report.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;
using Keys = std::vector<std::string>;

TEST(HarnessPagedResponse, FindsItemsAndTotal) {
    const struct {
        const char* json;
        int items;
        std::optional<qint64> total;
    } cases[] = {
        {R"({"records": [], "items": [{"id": 1}, {"id": 2}], "total": "7"})", 2, 7},
        {R"({"data": [{"id": 1}], "count": 3, "totalCount": null})", 1, 3},
        {R"({"rows": [5]})", 1, std::nullopt},
        {R"({"records": {}, "list": "x", "total": 2.5, "count": "n"})", 0, std::nullopt},
        {R"([1, 2])", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto page = HarnessPagedResponse<HarnessPolicy>::fromJson(Json::parse(c.json));
        EXPECT_EQ(page.items.size(), c.items) << c.json;
        EXPECT_EQ(page.total, c.total) << c.json;
    }
    const auto numbered = HarnessPagedResponse<HarnessNamespace>::fromJson(Json::parse(R"({"rows": [5]})"));
    EXPECT_EQ(numbered.items[0], HarnessNamespace::fromJson(Json::object()));
}

TEST(HarnessPolicyRecords, KeepListTextsAsText) {
    const auto record = HarnessAgentPolicyRecord::fromJson(
        Json::parse(R"({"id": "3", "toolsJson": "[\"a\",\"b\"]", "skillsJson": "not json", "status": 1})"));
    EXPECT_EQ(record.id, 3);
    EXPECT_EQ(record.toolsJson, QStringLiteral("[\"a\",\"b\"]"));
    EXPECT_EQ(record.skillsJson, QStringLiteral("not json"));
    EXPECT_EQ(test::keysOf(record.toJson()).size(), 23u);
    EXPECT_EQ(HarnessAgentPolicyRecord::fromJson(record.toJson()), record);
    EXPECT_EQ(test::keysOf(HarnessPolicy::fromJson(Json::object()).toJson()).size(), 15u);
    EXPECT_EQ(test::keysOf(HarnessRoutingRule::fromJson(Json::object()).toJson()).size(), 10u);
}

// Every request writes exactly its keys in order, null where a value is absent.
TEST(HarnessRequests, WriteExactlyTheirKeys) {
    QueryHarnessPoliciesRequest policies;
    policies.product = 1;
    policies.pageSize = 20;
    SaveHarnessAgentPolicyRequest agentPolicy;
    agentPolicy.tools = {"read", "write"};
    SaveHarnessSkillPackageRequest newSkill;
    SaveHarnessSkillPackageRequest knownSkill;
    knownSkill.id = 9;
    SaveHarnessScenarioPackageRequest scenario;
    SaveHarnessReleaseRequest draft;
    draft.releaseChannel = "canary";
    RollbackHarnessReleaseRequest rollback;
    rollback.releaseId = 4;
    rollback.reason = "broken";
    QueryHarnessKbPackagesRequest kbs;
    kbs.suiteId = "suite";
    QueryHarnessManifestPreviewRequest preview;
    preview.platforms = {"desktop", "mobile"};
    QueryHarnessManifestDeltaRequest delta;
    delta.baselineManifestVersion = "v1";

    const struct {
        const char* name;
        Json json;
        Keys keys;
    } cases[] = {
        {"policies",
         policies.toJson(),
         {"policyKey", "product", "layer", "policyType", "languageType", "status", "pageNo", "pageSize"}},
        {"save policy",
         SaveHarnessPolicyRequest().toJson(),
         {"id", "policyKey", "product", "merchant", "layer", "scene", "policyType", "languageType",
          "clientPlatform", "executionProfile", "contentJson", "priority", "status"}},
        {"delete policy", DeleteHarnessPolicyRequest{5}.toJson(), {"id"}},
        {"agent policy",
         agentPolicy.toJson(),
         {"policyKey", "product", "merchant", "layer", "clientPlatform", "executionProfile", "scene",
          "languageType", "agentId", "agentName", "icon", "tools", "skills", "deniedTools",
          "requiredCapabilities", "model", "mode", "priority", "status"}},
        {"agent policies",
         QueryHarnessAgentPoliciesRequest().toJson(),
         {"product", "layer", "clientPlatform", "executionProfile", "languageType", "scene", "agentId",
          "status", "pageNo", "pageSize"}},
        {"routing rule",
         SaveHarnessRoutingRuleRequest().toJson(),
         {"id", "product", "layer", "routeKey", "conditionExpr", "targetPolicyKey", "priority", "status"}},
        {"routing rules",
         QueryHarnessRoutingRulesRequest().toJson(),
         {"product", "layer", "routeKey", "status", "pageNo", "pageSize"}},
        {"namespace",
         SaveHarnessNamespaceRequest().toJson(),
         {"id", "product", "layer", "namespaceKey", "description", "status"}},
        {"namespaces",
         QueryHarnessNamespacesRequest().toJson(),
         {"product", "layer", "status", "pageNo", "pageSize"}},
        {"new skill",
         newSkill.toJson(),
         {"skillId", "version", "groupId", "artifactUrl", "artifactSha256", "signature",
          "requiredCapabilitiesJson", "allowedPlatformsJson", "sizeBytes", "status"}},
        {"known skill",
         knownSkill.toJson(),
         {"id", "skillId", "version", "groupId", "artifactUrl", "artifactSha256", "signature",
          "requiredCapabilitiesJson", "allowedPlatformsJson", "sizeBytes", "status"}},
        {"new plugin",
         SaveHarnessPluginPackageRequest().toJson(),
         {"pluginId", "version", "groupId", "artifactUrl", "artifactSha256", "signature",
          "requiredCapabilitiesJson", "allowedPlatformsJson", "sizeBytes", "status"}},
        {"new scenario",
         scenario.toJson(),
         {"scenarioId", "version", "groupId", "artifactUrl", "artifactSha256", "signature",
          "requiredCapabilitiesJson", "allowedPlatformsJson", "sizeBytes", "status"}},
        {"delete scenario", DeleteHarnessScenarioPackageRequest{1}.toJson(), {"id"}},
        {"scenario packages",
         QueryHarnessScenarioPackagesRequest().toJson(),
         {"scenarioId", "groupId", "status", "pageNo", "pageSize"}},
        {"kb packages", kbs.toJson(), {"suiteId", "merchant", "pageNo", "pageSize"}},
        {"agent resources",
         QueryHarnessAgentResourcesRequest().toJson(),
         {"suiteId", "merchant", "pageNo", "pageSize"}},
        {"draft",
         draft.toJson(),
         {"manifestVersion", "product", "layer", "clientPlatform", "executionProfile", "languageType",
          "releaseChannel", "channel", "rolloutRule", "manifest", "operatorId", "status"}},
        {"publish",
         PublishHarnessReleaseRequest().toJson(),
         {"id", "publishMode", "grayPercent", "grayDeviceTagExpr", "effectiveAt"}},
        {"rollback", rollback.toJson(), {"releaseId", "reason"}},
        {"releases",
         QueryHarnessReleasesRequest().toJson(),
         {"product", "merchant", "layer", "clientPlatform", "executionProfile", "languageType", "status",
          "pageNo", "pageSize"}},
        {"audit logs",
         QueryHarnessAuditLogsRequest().toJson(),
         {"module", "action", "operatorId", "startTime", "endTime", "pageNo", "pageSize"}},
        {"operations",
         QueryHarnessOperationsRequest().toJson(),
         {"product", "layer", "deviceId", "operationId", "result", "startTime", "endTime", "pageNo",
          "pageSize"}},
        {"metrics",
         QueryHarnessMetricsRequest().toJson(),
         {"product", "layer", "channel", "startTime", "endTime", "granularity"}},
        {"import",
         ImportHarnessManifestRequest().toJson(),
         {"manifest", "dryRun", "importPlugins", "importSkills", "importScenarios", "importAgents",
          "importKbs"}},
        {"preview", preview.toJson(), {"product", "layer", "languageType", "platforms", "channel"}},
        {"delta",
         delta.toJson(),
         {"product", "layer", "languageType", "platforms", "baselineManifestVersion", "channel"}},
        {"sync report",
         SaveHarnessSyncReportRequest().toJson(),
         {"operationId", "deviceId", "product", "layer", "clientPlatform", "executionProfile", "capabilities",
          "manifestVersion", "result", "errorCode", "errorMessage", "detail"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::keysOf(c.json), c.keys) << c.name;
    }
    EXPECT_TRUE(policies.toJson()["policyType"].is_null());
    EXPECT_EQ(agentPolicy.toJson()["tools"], Json::parse(R"(["read", "write"])"));
    EXPECT_EQ(agentPolicy.toJson()["status"], 1);
    EXPECT_TRUE(newSkill.toJson()["signature"].is_null());
    EXPECT_TRUE(scenario.toJson()["artifactSha256"].is_null());
    EXPECT_TRUE(scenario.toJson()["sizeBytes"].is_null());
    EXPECT_EQ(draft.toJson()["channel"], "canary");
    EXPECT_EQ(draft.toJson()["releaseChannel"], "canary");
    EXPECT_EQ(draft.toJson()["status"], 1);
    EXPECT_TRUE(draft.toJson()["rolloutRule"].is_null());
    EXPECT_TRUE(draft.toJson()["operatorId"].is_null());
    EXPECT_EQ(preview.toJson()["channel"], "stable");
    EXPECT_EQ(delta.toJson()["channel"], "stable");
    EXPECT_EQ(SaveHarnessSyncReportRequest().toJson()["detail"],
              Json::parse(R"({"installed": 0, "upgraded": 0, "skipped": 0, "failed": 0})"));
}

TEST(HarnessPackageRecords, WriteInTheirOwnKeyOrder) {
    const auto scenario = HarnessScenarioPackage::fromJson(Json::parse(R"({"urn": "u", "scenario": "a.b",
        "artifactSha256": "DEADbeef", "signature": "sig", "sizeBytes": "12"})"));
    const Keys keys = test::keysOf(scenario.toJson());
    const auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_EQ(at("urn"), at("scenario") + 1);
    EXPECT_EQ(at("artifactUrl"), at("urn") + 1);
    EXPECT_EQ(keys.size(), 22u);
    EXPECT_EQ(scenario.artifactSha256, QStringLiteral("DEADbeef"));
    EXPECT_EQ(scenario.signature, QStringLiteral("sig"));
    EXPECT_EQ(scenario.sizeBytes, 12);
    EXPECT_EQ(test::keysOf(HarnessSkillPackage::fromJson(Json::object()).toJson()).size(), 21u);
    EXPECT_EQ(test::keysOf(HarnessPluginPackage::fromJson(Json::object()).toJson()).size(), 20u);

    const auto kb = HarnessKbPackage::fromJson(Json::parse(R"({"provides": "text"})"));
    EXPECT_TRUE(kb.provides.isEmpty());
    const auto agent = HarnessAgentResource::fromJson(
        Json::parse(R"({"triggers": [1, {"type": "k"}], "exposes": ["a", null]})"));
    ASSERT_EQ(agent.triggers.size(), 2);
    EXPECT_EQ(agent.triggers[0], Json::object());
    EXPECT_EQ(agent.triggers[1], Json::parse(R"({"type": "k"})"));
    EXPECT_EQ(agent.exposes, QStringList({"a"}));
    EXPECT_EQ(harnessListText({"shell", "py\"thon"}), u"[\"shell\",\"py\\\"thon\"]");
    EXPECT_EQ(harnessListText({}), u"[]");
}

TEST(HarnessReleaseRecords, ReadMapsFromObjectsOrTheirText) {
    const struct {
        const char* manifest;
        std::optional<Json> read;
    } cases[] = {
        {R"({"a": 1})", Json::parse(R"({"a": 1})")},
        {R"("{\"a\": 1}")", Json::parse(R"({"a": 1})")},
        {R"("{}")", Json::object()},
        {R"("")", std::nullopt},
        {R"("[1]")", std::nullopt},
        {R"("{broken")", std::nullopt},
        {"7", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json reply =
            Json{{"manifest", Json::parse(c.manifest)}, {"rolloutRule", Json::parse(c.manifest)}};
        const auto release = HarnessManifestRelease::fromJson(reply);
        EXPECT_EQ(release.manifest, c.read) << c.manifest;
        EXPECT_EQ(release.rolloutRule, c.read) << c.manifest;
        const auto log = HarnessClientSyncLog::fromJson(Json{{"detail", Json::parse(c.manifest)}});
        EXPECT_EQ(log.detail, c.read) << c.manifest;
    }
    const auto audit = HarnessAuditLog::fromJson(Json::parse(R"({"before": {}, "after": {"x": 1}})"));
    EXPECT_FALSE(audit.before) << "an empty object reads as none here";
    EXPECT_EQ(audit.after, Json::parse(R"({"x": 1})"));
    EXPECT_EQ(test::keysOf(audit.toJson()), (Keys{"id", "module", "action", "operatorId", "operatorName",
                                                  "createdAt", "before", "after", "remark"}));
    const auto operation =
        HarnessOperationLog::fromJson(Json::parse(R"({"detail": {}, "result": "INSTALL_FAILED"})"));
    EXPECT_FALSE(operation.detail);
    EXPECT_EQ(test::keysOf(operation.toJson()).size(), 10u);
}

TEST(HarnessSyncLog, CapabilitiesMayArriveAsText) {
    const struct {
        const char* value;
        QStringList read;
    } cases[] = {
        {R"(["local_fs", "shell", "python"])", {"local_fs", "shell", "python"}},
        {R"("[\"local_fs\", \"shell\", \"python\"]")", {"local_fs", "shell", "python"}},
        {R"("shell")", {}},
        {R"([1, null, "python"])", {"1", "python"}},
        {R"("")", {}},
        {R"({"a": 1})", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HarnessClientSyncLog::fromJson(Json{{"capabilities", Json::parse(c.value)}}).capabilities,
                  c.read)
            << c.value;
    }
    const auto log = HarnessClientSyncLog::fromJson(Json::object());
    EXPECT_EQ(log.operationId, u"");
    EXPECT_EQ(test::keysOf(log.toJson()).size(), 15u);
}

TEST(HarnessSyncOutcome, FollowsTheCountsOfTheAttempt) {
    const struct {
        qint64 installed;
        qint64 failed;
        QStringList skips;
        HarnessSyncOutcome outcome;
    } cases[] = {
        {3, 0, {}, {"SUCCESS", std::nullopt, std::nullopt}},
        {0, 0, {"missing_url"}, {"PARTIAL_SUCCESS", "PACKAGES_SKIPPED", "1 items skipped: missing_url=1"}},
        {1,
         0,
         {"platform_mismatch", "platform_mismatch"},
         {"PARTIAL_SUCCESS", "CAPABILITY_MISMATCH", "2 items skipped: platform_mismatch=2"}},
        {1,
         0,
         {"capability_mismatch", "disabled", "capability_mismatch"},
         {"PARTIAL_SUCCESS", "PACKAGES_SKIPPED", "3 items skipped: capability_mismatch=2, disabled=1"}},
        {0, 2, {}, {"FAILED", "INSTALL_FAILED", "Some packages failed to install"}},
        {1, 1, {}, {"PARTIAL_SUCCESS", "INSTALL_FAILED", "Some packages failed to install"}},
        {0, 1, {"disabled"}, {"PARTIAL_SUCCESS", "INSTALL_FAILED", "Some packages failed to install"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HarnessSyncOutcome::forAttempt(c.installed, c.failed, c.skips), c.outcome)
            << c.installed << "/" << c.failed << "/" << c.skips.join(',').toStdString();
    }
    SaveHarnessSyncReportRequest report;
    report.setOutcome(HarnessSyncOutcome::noResource());
    EXPECT_EQ(report.toJson()["errorCode"], "NO_RESOURCE");
    EXPECT_EQ(report.toJson()["errorMessage"], "No installable packages available for this language");
    EXPECT_EQ(report.toJson()["manifestVersion"], "");
}

TEST(HarnessMetrics, OneUnreadableRateDoesNotSpoilTheReply) {
    const auto response = HarnessMetricsResponse::fromJson(Json::parse(R"({
        "series": [{"time": "1700000000", "successRate": "0.5", "total": 4},
                   {"timestamp": 1700086400, "successRate": "n/a", "bucket": "2023-11-16"},
                   {"successRate": 1}, 3],
        "points": [], "summary": {"total": 9}})"));
    ASSERT_EQ(response.points.size(), 4);
    EXPECT_EQ(response.points[0].timestamp, 1700000000);
    EXPECT_EQ(response.points[0].successRate, 0.5);
    EXPECT_EQ(response.points[0].raw["total"], 4);
    EXPECT_EQ(response.points[1].timestamp, 1700086400);
    EXPECT_EQ(response.points[1].bucket, QStringLiteral("2023-11-16"));
    EXPECT_FALSE(response.points[1].successRate);
    EXPECT_EQ(response.points[2].successRate, 1.0);
    EXPECT_FALSE(response.points[3].timestamp);
    EXPECT_EQ(response.raw["summary"]["total"], 9);
}

TEST(HarnessAdminReaders, RealNumbers) {
    EXPECT_EQ(harness_admin::asDoubleOrNull(Json("0.75")), 0.75);
    EXPECT_EQ(harness_admin::asDoubleOrNull(Json(1)), 1.0);
    EXPECT_EQ(harness_admin::asDoubleOrNull(Json(" +2.5e-1 ")), 0.25);
    EXPECT_FALSE(harness_admin::asDoubleOrNull(Json("n/a")));
    EXPECT_FALSE(harness_admin::asDoubleOrNull(Json()));
    EXPECT_FALSE(harness_admin::adminMapOrNull(Json::object()));
    EXPECT_FALSE(harness_admin::adminMapOrNull(Json("x")));
}

TEST(HarnessImportResult, MissingKindsReadAsZeros) {
    const auto result = HarnessManifestImportResult::fromJson(Json::parse(R"({
        "skills": {"inserted": 2, "updated": "1", "errors": [null, "bad digest"]}, "plugins": "x",
        "suiteId": "s", "dryRun": "1"})"));
    EXPECT_EQ(result.skills.inserted, 2);
    EXPECT_EQ(result.skills.updated, 1);
    EXPECT_EQ(result.skills.skipped, 0);
    EXPECT_EQ(result.skills.errors, QStringList({"bad digest"}));
    EXPECT_EQ(result.plugins, HarnessImportSummary());
    EXPECT_EQ(result.kbs, HarnessImportSummary());
}

TEST(HarnessPreviewAndDelta, PlatformsKeepTheReplyOrder) {
    const auto preview = HarnessManifestPreviewResponse::fromJson(Json::parse(R"({
        "manifestVersion": "v2", "platforms": {"mobile": 5, "desktop": {"packages": [
            {"type": "plugin", "id": "p", "action": "will_install"},
            {"type": "skill", "id": "s", "enabled": "0", "action": "skipped", "skipReason": "platform_mismatch"},
            7]}}})"));
    ASSERT_EQ(preview.platforms.size(), 2);
    EXPECT_EQ(preview.platforms.entries[0].first, u"mobile");
    EXPECT_TRUE(preview.platforms.entries[0].second.packages.isEmpty());
    const auto* desktop = preview.platforms.value("desktop");
    ASSERT_NE(desktop, nullptr);
    ASSERT_EQ(desktop->packages.size(), 3);
    EXPECT_TRUE(desktop->packages[0].enabled);
    EXPECT_FALSE(desktop->packages[1].enabled);
    EXPECT_EQ(desktop->packages[1].skipReason, QStringLiteral("platform_mismatch"));
    EXPECT_EQ(desktop->packages[2].action, u"");
    EXPECT_EQ(preview.platforms.value("web"), nullptr);

    EXPECT_EQ(HarnessManifestDeltaResponse::fromJson(Json::parse(R"({"platforms": [1]})")).platforms.size(),
              0);
    const auto delta = HarnessManifestDeltaResponse::fromJson(Json::parse(R"({"platforms": {"desktop": {
        "packages": [{"type": "skill", "id": "s", "action": "upgrade", "version": "", "baselineVersion": "1.0"}]}}})"));
    const auto& line = delta.platforms.value("desktop")->packages[0];
    EXPECT_FALSE(line.version);
    EXPECT_EQ(line.baselineVersion, QStringLiteral("1.0"));
    EXPECT_EQ(line.action, u"upgrade");
}

}  // namespace
}  // namespace qd::models
