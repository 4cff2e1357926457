#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

#include <chrono>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::writtenText;

TEST(AgenticScenarioWriter, MinimalDefinitionWritesOnlyTheAlwaysKeys) {
    AgenticScenario scenario;
    scenario.scenarioId = QStringLiteral("intake");
    scenario.scenarioName = QStringLiteral("intake");
    scenario.content = QStringLiteral("Ask.");
    scenario.location = QStringLiteral("/pk/intake/scenario.json");

    EXPECT_EQ(
        writtenText(scenario.toJson()),
        QStringLiteral(
            R"({"scenarioId":"intake","scenarioName":"intake","description":"","version":"0.0.0",)"
            R"("scenarioType":0,"isOfficial":false,"content":"Ask.","location":"/pk/intake/scenario.json"})"));
}

TEST(AgenticScenarioWriter, FullDefinitionKeepsKeyOrderNumberKindsAndForkMicroseconds) {
    using namespace std::chrono;
    AgenticScenario s;
    s.scenarioId = QStringLiteral("triage");
    s.scenarioName = QStringLiteral("分诊");
    s.description = QStringLiteral("Sort cases.");
    s.version = QStringLiteral("1.2.0");
    s.scenarioType = 3;
    s.isOfficial = true;
    s.fork = ScenarioForkInfo{
        QStringLiteral("base"), QStringLiteral("1.0.0"), QStringLiteral("ab12"),
        UtcMicroseconds(sys_days(year(2024) / May / 1) + hours(8) + minutes(30) + microseconds(123456))};
    s.groupId = QStringLiteral("clinic");
    s.agentId = QStringLiteral("local:triager");
    s.module = ScenarioModuleBinding::fromJson(parsedJson(R"({"id":"report-review"})"));
    s.skillIds = {QStringLiteral("a")};
    s.deniedSkillIds = {QStringLiteral("b")};
    s.skillScope.includeTags = {QStringLiteral("x")};
    s.skillScope.includeAllActive = true;
    s.tools = {QStringLiteral("read_file")};
    s.deniedTools = {QStringLiteral("bash")};
    s.model = QStringLiteral("sonnet");
    s.temperature = 1.0;
    s.maxTokens = 2048;
    s.requires_ = {QStringLiteral("kb.notes")};
    s.exposes = {QStringLiteral("summary")};
    s.output = AgenticScenarioOutputContract::fromJson(parsedJson(
        R"({"format":"json","schemaId":"triage/v1","renderPolicy":"hide_raw_json","eventName":"triage.done"})"));
    s.capabilities.domain = QStringLiteral("clinical");
    s.capabilities.delivery.renderer = QStringLiteral("scenario-card");
    s.capabilities.supportsVersions = true;
    s.ui = Json::object();
    s.workflow = parsedJson(R"({"steps":[],"retry":2.0})");
    s.metadata = parsedJson(R"({"scenarioPlugin":{"id":"p"}})");
    s.content = QStringLiteral("You triage.");
    s.location = QStringLiteral("/p/SCENARIO.md");

    EXPECT_EQ(
        writtenText(s.toJson()),
        QStringLiteral(
            R"({"scenarioId":"triage","scenarioName":"分诊","description":"Sort cases.","version":"1.2.0",)"
            R"("scenarioType":3,"isOfficial":true,"fork":{"sourceScenarioId":"base","sourceVersion":"1.0.0",)"
            R"("sourceContentSha256":"ab12","forkedAt":"2024-05-01T08:30:00.123456Z"},"groupId":"clinic",)"
            R"("agentId":"local:triager","module":{"kind":"fixedScenarioModule","moduleId":"report-review",)"
            R"("lockUi":true,"lockInteraction":true,"allowForkToCustom":true,"metadata":{"id":"report-review"}},)"
            R"("skillIds":["a"],"deniedSkillIds":["b"],"skillScope":{"includeTags":["x"],"includeAllActive":true},)"
            R"("tools":["read_file"],"deniedTools":["bash"],"model":"sonnet","temperature":1.0,"maxTokens":2048,)"
            R"("requires":["kb.notes"],"exposes":["summary"],"output":{"format":"json","schemaId":"triage/v1",)"
            R"("strict":false,"renderPolicy":"hideRawJson","eventName":"triage.done"},"capabilities":{"domain":)"
            R"("clinical","delivery":{"renderer":"scenario-card"},"ui":{"supportsVersions":true}},"ui":{},)"
            R"("workflow":{"steps":[],"retry":2.0},"metadata":{"scenarioPlugin":{"id":"p"}},"content":"You triage.",)"
            R"("location":"/p/SCENARIO.md"})"));
}

TEST(AgenticScenarioWriter, ForkTimeWithoutSubMillisecondsHasThreeDigits) {
    using namespace std::chrono;
    const ScenarioForkInfo fork{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("f0"),
                                UtcMicroseconds(sys_days(year(2024) / May / 1) + hours(8) + minutes(30))};
    EXPECT_EQ(writtenText(fork.toJson()),
              QStringLiteral(R"({"sourceScenarioId":"a","sourceVersion":"1","sourceContentSha256":"f0",)"
                             R"("forkedAt":"2024-05-01T08:30:00.000Z"})"));
}

TEST(AgenticScenarioWriter, LegacyListsStayLegacyAndAnExplicitTextFormatIsNoContract) {
    AgenticScenario s;
    s.scenarioId = QStringLiteral("s");
    s.scenarioName = QStringLiteral("s");
    s.skillIds = {QStringLiteral("notes")};
    s.output = AgenticScenarioOutputContract::fromJson(parsedJson(R"({"format":"text"})"));
    s.capabilities.mode = QStringLiteral("workbench");
    s.ui = Json::object();

    const Json json = s.toJson();
    EXPECT_EQ(writtenText(json),
              QStringLiteral(R"({"scenarioId":"s","scenarioName":"s","description":"","version":"0.0.0",)"
                             R"("scenarioType":0,"isOfficial":false,"skillIds":["notes"],"capabilities":)"
                             R"({"ui":{"mode":"workbench"}},"ui":{},"content":"","location":""})"));
    EXPECT_EQ(s.effectiveSkillScope().includeIds, QStringList{QStringLiteral("notes")});
}

TEST(ScenarioCapabilitiesWriter, OnlyPresentPartsAreWritten) {
    ScenarioCapabilities versionsOnly;
    versionsOnly.supportsVersions = true;
    EXPECT_EQ(writtenText(versionsOnly.toJson()), QStringLiteral(R"({"ui":{"supportsVersions":true}})"));

    ScenarioCapabilities rendererOnly;
    rendererOnly.delivery.renderer = QStringLiteral("scenario-card");
    EXPECT_EQ(writtenText(rendererOnly.toJson()),
              QStringLiteral(R"({"delivery":{"renderer":"scenario-card"}})"));
    EXPECT_TRUE(ScenarioCapabilities().isEmpty());
    EXPECT_EQ(writtenText(SkillScopePolicy().toJson()), QStringLiteral("{}"));
}

TEST(AgenticScenarioOutputContract, ReadsAndWritesEveryVariant) {
    struct Case {
        const char* name;
        const char* source;
        ScenarioOutputFormat format;
        bool isDefault;
        const char* written;
    };
    const Case cases[] = {
        {"not a map", R"("json")", ScenarioOutputFormat::text, true,
         R"({"format":"text","strict":false,"renderPolicy":"showText"})"},
        {"capitalised structured json keeps its spelling", R"({"format":"Structured_JSON"})",
         ScenarioOutputFormat::json, false,
         R"({"format":"Structured_JSON","strict":false,"renderPolicy":"showText"})"},
        {"hyphenated structured json", R"({"format":"structured-json"})", ScenarioOutputFormat::json, false,
         R"({"format":"structured-json","strict":false,"renderPolicy":"showText"})"},
        {"leading blank is not json", R"({"format":" json"})", ScenarioOutputFormat::text, true,
         R"({"format":" json","strict":false,"renderPolicy":"showText"})"},
        {"explicit text", R"({"format":"text"})", ScenarioOutputFormat::text, true,
         R"({"format":"text","strict":false,"renderPolicy":"showText"})"},
        {"policy in capitals", R"({"renderPolicy":"HIDE_RAW_JSON"})", ScenarioOutputFormat::text, false,
         R"({"format":"text","strict":false,"renderPolicy":"hideRawJson"})"},
        {"policy by its written name", R"({"renderPolicy":"showValidationError"})",
         ScenarioOutputFormat::text, false,
         R"({"format":"text","strict":false,"renderPolicy":"showValidationError"})"},
        {"null strict", R"({"strict":null})", ScenarioOutputFormat::text, true,
         R"({"format":"text","strict":false,"renderPolicy":"showText"})"},
        {"one block as text", R"({"blocks":"summary"})", ScenarioOutputFormat::text, false,
         R"({"format":"text","strict":false,"renderPolicy":"showText","blocks":["summary"]})"},
        {"blank block text", R"({"blocks":"  "})", ScenarioOutputFormat::text, true,
         R"({"format":"text","strict":false,"renderPolicy":"showText"})"},
        {"blocks of mixed kinds", R"({"blocks":[1,null,"x",2.0]})", ScenarioOutputFormat::text, false,
         R"({"format":"text","strict":false,"renderPolicy":"showText","blocks":["1","x","2.0"]})"},
        {"every field",
         R"({"eventName":"e","jsonSchema":{"type":"object"},"strict":true,"format":"json","schemaId":7})",
         ScenarioOutputFormat::json, false,
         R"({"format":"json","schemaId":"7","jsonSchema":{"type":"object"},"strict":true,"renderPolicy":"showText","eventName":"e"})"},
        {"schema that is no map", R"({"jsonSchema":"x"})", ScenarioOutputFormat::text, true,
         R"({"format":"text","strict":false,"renderPolicy":"showText"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contract = AgenticScenarioOutputContract::fromJson(parsedJson(c.source));
        EXPECT_EQ(contract.format, c.format);
        EXPECT_EQ(contract.isDefault(), c.isDefault);
        EXPECT_EQ(writtenText(contract.toJson()), QString::fromUtf8(c.written));
    }
}

TEST(AgenticScenarioOutputContract, StrictMustBeABoolean) {
    EXPECT_THROW(AgenticScenarioOutputContract::fromJson(parsedJson(R"({"strict":"true"})")),
                 framework::JsonError);
    EXPECT_THROW(AgenticScenarioOutputContract::fromJson(parsedJson(R"({"strict":1})")),
                 framework::JsonError);
}

}  // namespace
}  // namespace qd::tessary
