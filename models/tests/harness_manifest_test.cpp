#include "models/harness/harness_manifest.h"

#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;
using Keys = std::vector<std::string>;

TEST(HarnessReaders, ScalarRules) {
    const struct {
        const char* json;
        const char* asString;
        std::optional<const char*> asStringOrNull;
        std::optional<qint64> asIntOrNull;
        bool asBoolFalse;  // default false
        bool asBoolTrue;   // default true
    } cases[] = {
        {"null", "", std::nullopt, std::nullopt, false, true},
        {"\"\"", "", std::nullopt, std::nullopt, false, true},
        {"5", "5", "5", 5, false, true},
        {"42.0", "42.0", "42.0", std::nullopt, false, true},
        {"\"42\"", "42", "42", 42, false, true},
        {"\" -7 \"", " -7 ", " -7 ", -7, false, true},
        {"\"3.5\"", "3.5", "3.5", std::nullopt, false, true},
        {"true", "true", "true", std::nullopt, true, true},
        {"false", "false", "false", std::nullopt, false, false},
        {"\"TRUE\"", "TRUE", "TRUE", std::nullopt, true, true},
        {"\"1\"", "1", "1", 1, true, true},
        {"1", "1", "1", 1, true, true},
        {"0", "0", "0", 0, false, false},
        {"\"yes\"", "yes", "yes", std::nullopt, false, true},
        {"[1]", "[1]", "[1]", std::nullopt, false, true},
        {"{\"a\":1}", "{\"a\":1}", "{\"a\":1}", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        const Json v = Json::parse(c.json);
        EXPECT_EQ(harness::asString(v), QString::fromUtf8(c.asString)) << c.json;
        EXPECT_EQ(
            harness::asStringOrNull(v),
            c.asStringOrNull ? std::optional<QString>(QString::fromUtf8(*c.asStringOrNull)) : std::nullopt)
            << c.json;
        EXPECT_EQ(harness::asIntOrNull(v), c.asIntOrNull) << c.json;
        EXPECT_EQ(harness::asBool(v, false), c.asBoolFalse) << c.json;
        EXPECT_EQ(harness::asBool(v, true), c.asBoolTrue) << c.json;
    }
    EXPECT_EQ(harness::asStringList(Json::parse(R"(["shell", null, 3])")), QStringList({"shell", "3"}));
    EXPECT_TRUE(harness::asStringList(Json::parse(R"("shell")")).isEmpty());
}

TEST(HarnessManifest, EmptyObjectWritesAllFifteenKeys) {
    for (const Json& input : {Json::object(), Json::array(), Json("text")}) {
        const HarnessManifest manifest = HarnessManifest::fromJson(input);
        EXPECT_FALSE(manifest.notModified);
        EXPECT_FALSE(manifest.manifestVersion);
        EXPECT_TRUE(manifest.plugins.isEmpty());
        EXPECT_EQ(manifest.toJson(), Json::parse(R"({"notModified": false, "manifestVersion": null,
            "product": null, "layer": null, "clientPlatform": null, "executionProfile": null,
            "languageType": null, "ttlSeconds": null, "sign": null, "plugins": [], "skills": [],
            "scenarios": [], "agentPolicies": [], "kbs": [], "skippedItems": []})"));
    }
}

TEST(HarnessManifest, ReadsTolerantly) {
    const HarnessManifest manifest = HarnessManifest::fromJson(Json::parse(R"({
        "notModified": "TRUE", "manifestVersion": 20240101, "product": true, "languageType": "2",
        "ttlSeconds": 2.0, "sign": "c2lnbmF0dXJl==",
        "plugins": [null, 7, {"pluginId": 12, "packageUrl": null, "artifactUrl": "https://x/p.zip",
                    "artifactSha256": "ABC", "requiredCapabilities": ["shell", null, 3], "enabled": "0",
                    "required": "1", "extension": "text"}],
        "skills": {"a": 1},
        "kbs": [{"kbId": "k", "packageUrl": "", "artifactUrl": "https://x/k.zip", "sha256": "d"}],
        "skippedItems": [{"itemType": "plugin", "reason": "platform_mismatch"}]
    })"));
    EXPECT_TRUE(manifest.notModified);
    EXPECT_EQ(manifest.manifestVersion, QStringLiteral("20240101"));
    EXPECT_FALSE(manifest.product);
    EXPECT_EQ(manifest.languageType, 2);
    EXPECT_FALSE(manifest.ttlSeconds);
    EXPECT_EQ(manifest.sign, QStringLiteral("c2lnbmF0dXJl=="));
    ASSERT_EQ(manifest.plugins.size(), 3);
    EXPECT_EQ(manifest.plugins[0].pluginId, u"");
    EXPECT_TRUE(manifest.plugins[1].enabled);
    EXPECT_FALSE(manifest.plugins[1].required);
    const HarnessPluginItem& plugin = manifest.plugins[2];
    EXPECT_EQ(plugin.pluginId, u"12");
    EXPECT_EQ(plugin.packageUrl, QStringLiteral("https://x/p.zip"));
    EXPECT_EQ(plugin.sha256, QStringLiteral("ABC")) << "digests are kept as received";
    EXPECT_EQ(plugin.requiredCapabilities, QStringList({"shell", "3"}));
    EXPECT_FALSE(plugin.enabled);
    EXPECT_TRUE(plugin.required);
    EXPECT_FALSE(plugin.extension);
    EXPECT_TRUE(manifest.skills.isEmpty());
    ASSERT_EQ(manifest.kbs.size(), 1);
    EXPECT_FALSE(manifest.kbs[0].packageUrl) << "an empty packageUrl does not consult artifactUrl";
    EXPECT_EQ(manifest.kbs[0].sha256, QStringLiteral("d"));
    EXPECT_EQ(manifest.skippedItems[0].reason, QStringLiteral("platform_mismatch"));
    EXPECT_EQ(HarnessManifest::fromJson(manifest.toJson()), manifest);
}

TEST(HarnessManifest, FlagsFallBackToTheirDefaults) {
    const struct {
        const char* value;
        bool notModified;
        bool enabled;
    } cases[] = {{"\"1\"", true, true},    {"\"TRUE\"", true, true}, {"1", true, true},
                 {"\"yes\"", false, true}, {"0", false, false},      {"\"0\"", false, false},
                 {"null", false, true}};
    for (const auto& c : cases) {
        const Json v = Json::parse(c.value);
        EXPECT_EQ(HarnessManifest::fromJson(Json{{"notModified", v}}).notModified, c.notModified) << c.value;
        EXPECT_EQ(HarnessSkillItem::fromJson(Json{{"enabled", v}}).enabled, c.enabled) << c.value;
    }
}

TEST(HarnessManifest, ItemsWriteExactlyTheirKeys) {
    EXPECT_EQ(
        test::keysOf(HarnessSkillItem::fromJson(Json::parse(R"({"artifactUrl": "u", "artifactSha256": "s"})"))
                         .toJson()),
        (Keys{"skillId", "version", "packageUrl", "sha256", "requiredCapabilities", "allowedPlatforms",
              "enabled"}));
    EXPECT_EQ(test::keysOf(HarnessPluginItem::fromJson(
                               Json::parse(R"({"urn": "urn:crv:plugin:a:b@1", "extension": {}})"))
                               .toJson()),
              (Keys{"pluginId", "version", "packageUrl", "sha256", "requiredCapabilities", "allowedPlatforms",
                    "required", "enabled", "urn", "extension"}));
    const Keys scenarioKeys{"scenarioId",       "version",     "groupId",
                            "scenarioName",     "description", "scenario",
                            "packageUrl",       "sha256",      "requiredCapabilities",
                            "allowedPlatforms", "enabled",     "status",
                            "sizeBytes",        "createdAt",   "updatedAt"};
    EXPECT_EQ(test::keysOf(HarnessScenarioItem::fromJson(Json::object()).toJson()), scenarioKeys);
    const HarnessScenarioItem scenario =
        HarnessScenarioItem::fromJson(Json::parse(R"({"skillScope": {}, "ui": [], "workflow": {"a": 1}})"));
    EXPECT_EQ(scenario.skillScope, Json::object()) << "an empty object stays an empty map";
    EXPECT_FALSE(scenario.ui);
    Keys withMaps = scenarioKeys;
    withMaps.insert(withMaps.end(), {"skillScope", "workflow"});
    EXPECT_EQ(test::keysOf(scenario.toJson()), withMaps);
    EXPECT_EQ(test::keysOf(HarnessKbItem::fromJson(Json::object()).toJson()),
              (Keys{"kbId", "version", "packageUrl", "sha256", "provides", "enabled"}));
    EXPECT_EQ(test::keysOf(HarnessSkippedItem::fromJson(Json::object()).toJson()),
              (Keys{"itemType", "itemId", "reason", "message"}));
}

TEST(HarnessAgentPolicy, RoundTripsAllTwentyFields) {
    const Json stored = Json::parse(R"({"policyKey": "p", "product": 1, "layer": "tessary",
        "clientPlatform": "desktop", "executionProfile": "full", "scene": "s", "languageType": 2,
        "agentId": "a", "agentName": "Agent", "icon": "i", "tools": ["t1"], "skills": ["s1"],
        "deniedTools": ["d"], "requiredCapabilities": ["shell"], "model": "m", "mode": "plan",
        "priority": 3, "status": 1, "version": 4, "id": 5})");
    const HarnessAgentPolicy policy = HarnessAgentPolicy::fromJson(stored);
    const Json written = policy.toJson();
    EXPECT_EQ(written, stored);
    EXPECT_EQ(HarnessAgentPolicy::fromJson(written), policy);
    EXPECT_EQ(test::keysOf(HarnessAgentPolicy::fromJson(Json::object()).toJson()).size(), 20u);
}

TEST(HarnessManifestRequests, WriteTheirKeysInOrder) {
    QueryHarnessManifestRequest single;
    single.product = 1;
    single.layer = "tessary";
    single.languageType = 2;
    single.capabilities = {"local_fs", "shell", "python"};
    EXPECT_EQ(single.toJson(), Json::parse(R"({"product": 1, "layer": "tessary", "clientPlatform": null,
        "executionProfile": null, "languageType": 2, "deviceId": null, "currentManifestVersion": null,
        "capabilities": ["local_fs", "shell", "python"], "appVersion": null, "merchant": null, "channel": null})"));
    QueryHarnessManifestByLanguagesRequest several;
    several.languageTypes = {1, 2};
    several.channel = "stable";
    EXPECT_EQ(test::keysOf(several.toJson()),
              (Keys{"product", "layer", "clientPlatform", "executionProfile", "languageTypes", "deviceId",
                    "capabilities", "appVersion", "merchant", "channel"}));
    EXPECT_EQ(several.toJson()["languageTypes"], Json::parse("[1, 2]"));
}

TEST(HarnessMultiLangManifestResponse, ReadsEachManifest) {
    const auto response = HarnessMultiLangManifestResponse::fromJson(
        Json::parse(R"({"manifests": [{"languageType": 1}, "x", {"languageType": "2"}]})"));
    ASSERT_EQ(response.manifests.size(), 3);
    EXPECT_EQ(response.manifests[0].languageType, 1);
    EXPECT_FALSE(response.manifests[1].languageType);
    EXPECT_EQ(response.manifests[2].languageType, 2);
}

}  // namespace
}  // namespace qd::models
