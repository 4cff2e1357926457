#include "models/harness/harness_suite_manifest.h"

#include "framework/core/errors.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

TEST(HarnessSuiteManifest, EmptyObjectReadsAnEmptySuite) {
    const HarnessSuiteManifest manifest = HarnessSuiteManifest::fromJson(Json::object());
    EXPECT_EQ(manifest.suite.id, u"");
    EXPECT_EQ(manifest.suite.name, u"");
    EXPECT_FALSE(manifest.suite.groupId);
    EXPECT_TRUE(manifest.plugins.isEmpty() && manifest.skills.isEmpty() && manifest.scenarios.isEmpty() &&
                manifest.kbs.isEmpty() && manifest.agents.isEmpty() && manifest.globalPolicies.isEmpty() &&
                manifest.agentPolicies.isEmpty());
    EXPECT_EQ(HarnessSuiteManifest::fromJson(Json::parse(R"({"suite": null})")).suite.id, u"");
}

TEST(HarnessSuiteManifest, MalformedStructureFailsNamingTheKey) {
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"suite": "x"})", "suite"},
        {R"({"plugins": ["x"]})", "plugins[0]"},
        {R"({"agentPolicies": [null, 3]})", "agentPolicies[1]"},
        {R"([])", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::failedKey([&] { HarnessSuiteManifest::fromJson(Json::parse(c.json)); }),
                  QString::fromUtf8(c.key))
            << c.json;
    }
}

TEST(HarnessSuiteManifest, ReadsEntriesTolerantly) {
    const HarnessSuiteManifest manifest = HarnessSuiteManifest::fromJson(Json::parse(R"({
        "suite": {"id": 7, "name": "Suite", "tags": ["a", 1, null, true], "group_id": "g1", "description": ""},
        "plugins": {"a": 1},
        "skills": [null, {"skillName": "", "status": "2", "sizeBytes": 1048576.0,
                          "artifactSha256": "AbC123"},
                   {"status": "active", "sizeBytes": "2048", "languageType": "3"}],
        "scenarios": [{"scenarioId": "s", "groupId": "own", "output": {}, "ui": "x"}],
        "kbs": [{"kbId": "k", "contentType": ""}, {"kbId": "k2", "contentType": "guide"}],
        "agents": [{"agentId": "a", "exposes": ["urn:crv:skill:g1:x@1", null]}],
        "globalPolicies": [{"policyKey": "p", "languageTypes": [1, "2", "x", null, 3.0], "contentJson": {"k": 1}}],
        "agentPolicies": [{"agentId": "a", "tools": "t", "priority": "5"}],
        "$schema": "ignored"
    })"));
    EXPECT_EQ(manifest.suite.id, u"7");
    EXPECT_EQ(manifest.suite.tags, QStringList({"a", "1", "true"}));
    EXPECT_EQ(manifest.suite.groupId, QStringLiteral("g1"));
    EXPECT_FALSE(manifest.suite.description);
    EXPECT_TRUE(manifest.plugins.isEmpty());
    ASSERT_EQ(manifest.skills.size(), 2);
    const HarnessSuiteSkillEntry& skill = manifest.skills[0];
    EXPECT_EQ(skill.skillId, u"");
    EXPECT_FALSE(skill.skillName);
    EXPECT_EQ(skill.status, 2);
    EXPECT_EQ(skill.languageType, 1);
    EXPECT_FALSE(skill.sizeBytes);
    EXPECT_EQ(skill.artifactSha256, QStringLiteral("AbC123"));
    EXPECT_EQ(manifest.skills[1].status, 1);
    EXPECT_EQ(manifest.skills[1].sizeBytes, 2048);
    EXPECT_EQ(manifest.skills[1].languageType, 3);
    const HarnessSuiteScenarioEntry& scenario = manifest.scenarios[0];
    EXPECT_EQ(scenario.groupId, QStringLiteral("own"));
    EXPECT_EQ(scenario.output, Json::object());
    EXPECT_FALSE(scenario.ui);
    EXPECT_TRUE(scenario.enabled);
    EXPECT_EQ(manifest.kbs[0].contentType, u"document");
    EXPECT_EQ(manifest.kbs[1].contentType, u"guide");
    EXPECT_EQ(manifest.agents[0].exposes, QStringList({"urn:crv:skill:g1:x@1"}));
    EXPECT_EQ(manifest.globalPolicies[0].languageTypes, (QList<qint64>{1, 2}));
    EXPECT_EQ(manifest.globalPolicies[0].contentJson, QStringLiteral("{\"k\":1}"));
    EXPECT_EQ(manifest.globalPolicies[0].status, 1);
    EXPECT_TRUE(manifest.agentPolicies[0].tools.isEmpty());
    EXPECT_EQ(manifest.agentPolicies[0].priority, 5);
}

TEST(HarnessSuiteManifest, ScenarioFlagKnowsYesAndNo) {
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{"null", true},   {"\"YES\"", true}, {"1", true},  {"\"on\"", true}, {"\"maybe\"", true},
                 {"false", false}, {"\"No\"", false}, {"0", false}, {"\"0\"", false}, {"\"off\"", true}};
    for (const auto& c : cases) {
        const Json doc = Json{{"scenarios", Json::array({Json{{"enabled", Json::parse(c.value)}}})}};
        EXPECT_EQ(HarnessSuiteManifest::fromJson(doc).scenarios[0].enabled, c.enabled) << c.value;
    }
    const Json missing = Json{{"scenarios", Json::array({Json::object()})}};
    EXPECT_TRUE(HarnessSuiteManifest::fromJson(missing).scenarios[0].enabled);
}

}  // namespace
}  // namespace qd::models
