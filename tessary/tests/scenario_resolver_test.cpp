#include "tessary/core/scenario/scenario_resolver.h"
#include "tessary/tests/scenario_test_support.h"

#include "testing/fake_resource_registry.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace qd::tessary {
namespace {

using test::FakeResourceRegistry;
using test::parsedJson;
using test::writtenText;

SkillInfo skill(const char* name, QStringList tags = {}, const char* description = "") {
    return SkillInfo{.name = QString::fromUtf8(name), .description = QString::fromUtf8(description), .tags = std::move(tags)};
}

AgenticAgent agent(const char* id) {
    AgenticAgent a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    return a;
}

// Registry: system "zh" bucket, account bucket, workspace "k1" and a plug-in agent.
FakeResourceRegistry registry() {
    FakeResourceRegistry r;
    r.systemBuckets[QStringLiteral("zh")] = {
        {agent("general")},
        {skill("notes", {QStringLiteral("clinical")}, "registry"), skill("Zeta", {QStringLiteral("x")}),
         skill("alpha", {QStringLiteral("clinical")})}};
    r.systemBuckets[QStringLiteral("en")] = {{}, {skill("english")}};
    r.account = {{agent("planner")},
                 {skill("summary", {QStringLiteral("report")}), skill("notes", {}, "account")}};
    r.kivoBuckets[QStringLiteral("k1")] = {{agent("kivo-agent")}, {skill("kivo-only")}};
    r.activeKivo = QStringLiteral("k1");
    r.pluginAgents = {agent("plug")};
    return r;
}

AgenticScenario baseScenario() {
    AgenticScenario s;
    s.scenarioId = QStringLiteral("s");
    s.scenarioName = QStringLiteral("S");
    s.groupId = QStringLiteral("g");
    s.description = QStringLiteral("d");
    s.content = QStringLiteral("c");
    return s;
}

ScenarioResolveOptions packageOptions() {
    ScenarioResolveOptions o;
    o.localSkills = {skill("notes", {QStringLiteral("clinical")}, "package"), skill(" padded")};
    o.localAgents = {agent("triager")};
    return o;
}

QStringList names(const QList<SkillInfo>& skills) {
    QStringList out;
    for (const SkillInfo& s : skills) {
        out << s.name + (s.description.isEmpty() ? QString() : u'(' + s.description + u')');
    }
    return out;
}

const QString kNoScope = QStringLiteral("Scenario \"s\" has no explicit skill scope");

TEST(ScenarioResolver, ResolvesReferencesScopesAndChecksAsTabled) {
    struct Case {
        const char* name;
        std::function<void(AgenticScenario&, ScenarioResolveOptions&)> setup;
        QStringList skills;
        std::optional<QString> agentId;
        QStringList warnings;
        QStringList errors;
    };
    const QList<Case> cases{
        {"no scope at all selects nothing", [](auto&, auto&) {}, {}, std::nullopt, {kNoScope}, {}},
        {"legacy ids act as the scope",
         [](AgenticScenario& s, auto&) {
             s.skillIds = {QStringLiteral("summary"), QStringLiteral("notes")};
         },
         {QStringLiteral("notes(package)"), QStringLiteral("summary")},
         std::nullopt,
         {},
         {}},
        {"the package's skill wins for a plain reference",
         [](AgenticScenario& s, auto&) { s.skillScope.includeIds = {QStringLiteral("notes")}; },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {},
         {}},
        {"the package's skill wins for a local reference",
         [](AgenticScenario& s, auto&) { s.skillScope.includeIds = {QStringLiteral(" local:notes ")}; },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {},
         {}},
        {"without a package the registry's first of a name wins",
         [](AgenticScenario& s, ScenarioResolveOptions& o) {
             o = {};
             s.skillScope.includeIds = {QStringLiteral("notes")};
         },
         {QStringLiteral("notes(registry)")},
         std::nullopt,
         {},
         {}},
        {"a local reference never finds a registry skill",
         [](AgenticScenario& s, auto&) { s.skillScope.includeIds = {QStringLiteral("local:summary")}; },
         {},
         std::nullopt,
         {},
         {QStringLiteral("Scenario \"s\" references missing skill \"local:summary\"")}},
        {"a blank after local: is part of the name",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeIds = {QStringLiteral("local: notes"), QStringLiteral("local: padded")};
         },
         {QStringLiteral(" padded")},
         std::nullopt,
         {},
         {QStringLiteral("Scenario \"s\" references missing skill \"local: notes\"")}},
        {"two routes to one skill select it once",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeIds = {QStringLiteral("notes"), QStringLiteral("local:notes")};
             s.skillScope.includeTags = {QStringLiteral("clinical")};
         },
         {QStringLiteral("alpha"), QStringLiteral("notes(package)")},
         std::nullopt,
         {},
         {}},
        {"an unknown tag warns",
         [](AgenticScenario& s, auto&) { s.skillScope.includeTags = {QStringLiteral("nope")}; },
         {},
         std::nullopt,
         {QStringLiteral("Scenario \"s\" includes unknown skill tag \"nope\"")},
         {}},
        {"excluded skills go, missing ones still err",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeIds = {QStringLiteral("summary"), QStringLiteral("ghost")};
             s.skillScope.excludeIds = {QStringLiteral("summary"), QStringLiteral("ghost")};
         },
         {},
         std::nullopt,
         {},
         {QStringLiteral("Scenario \"s\" references missing skill \"ghost\"")}},
        {"all active without tagged ones, upper case first",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeAllActive = true;
             s.skillScope.excludeTags = {QStringLiteral("clinical")};
         },
         {QStringLiteral(" padded"), QStringLiteral("Zeta"), QStringLiteral("kivo-only"),
          QStringLiteral("summary")},
         std::nullopt,
         {},
         {}},
        {"a local exclusion removes a registry skill",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeAllActive = true;
             s.skillScope.excludeIds = {QStringLiteral("local:summary"), QStringLiteral(" alpha ")};
         },
         {QStringLiteral(" padded"), QStringLiteral("Zeta"), QStringLiteral("kivo-only"),
          QStringLiteral("notes(package)")},
         std::nullopt,
         {},
         {}},
        {"the active workspace joins only when asked",
         [](AgenticScenario& s, ScenarioResolveOptions& o) {
             o.includeActiveKivo = false;
             s.skillScope.includeIds = {QStringLiteral("kivo-only")};
             s.agentId = QStringLiteral("plug");
         },
         {},
         QStringLiteral("plug"),
         {},
         {QStringLiteral("Scenario \"s\" references missing skill \"kivo-only\"")}},
        {"a named workspace joins",
         [](AgenticScenario& s, ScenarioResolveOptions& o) {
             o.includeActiveKivo = false;
             o.kivoId = QStringLiteral("k1");
             s.skillScope.includeIds = {QStringLiteral("kivo-only")};
             s.agentId = QStringLiteral("kivo-agent");
         },
         {QStringLiteral("kivo-only")},
         QStringLiteral("kivo-agent"),
         {},
         {}},
        {"agents by local and plain reference",
         [](AgenticScenario& s, auto&) {
             s.skillScope.includeAllActive = true;
             s.skillScope.excludeTags = {QStringLiteral("clinical"), QStringLiteral("x"),
                                         QStringLiteral("report")};
             s.skillScope.excludeIds = {QStringLiteral("kivo-only"), QStringLiteral(" padded")};
             s.agentId = QStringLiteral(" local:triager ");
         },
         {QStringLiteral(" padded")},
         QStringLiteral("triager"),
         {},
         {}},
        {"a missing agent is named as written",
         [](AgenticScenario& s, auto&) { s.agentId = QStringLiteral(" ghost "); },
         {},
         std::nullopt,
         {kNoScope},
         {QStringLiteral("Scenario \"s\" references missing agent \" ghost \"")}},
        {"a blank agent id is no reference",
         [](AgenticScenario& s, auto&) { s.agentId = QStringLiteral("  "); },
         {},
         std::nullopt,
         {kNoScope},
         {}},
        {"package warnings come first; missing group, description and prompt follow",
         [](AgenticScenario& s, ScenarioResolveOptions& o) {
             o.packageWarnings = {QStringLiteral("agents/x.md unreadable")};
             s.groupId = QStringLiteral(" ");
             s.description.clear();
             s.content = QStringLiteral("\n");
         },
         {},
         std::nullopt,
         {QStringLiteral("agents/x.md unreadable"), kNoScope,
          QStringLiteral("Scenario \"s\" is missing groupId"),
          QStringLiteral("Scenario \"s\" is missing description"),
          QStringLiteral("Scenario \"s\" has an empty system prompt")},
         {}},
        {"json output with a blank schema id and no schema",
         [](AgenticScenario& s, auto&) {
             s.skillIds = {QStringLiteral("notes")};
             s.output = AgenticScenarioOutputContract::fromJson(
                 parsedJson(R"({"format":"json","schemaId":" ","strict":true})"));
         },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {QStringLiteral("Scenario \"s\" expects JSON output but has no schemaId or jsonSchema"),
          QStringLiteral("Scenario \"s\" expects JSON output but has no output eventName")},
         {}},
        {"strict json output without an inline schema",
         [](AgenticScenario& s, auto&) {
             s.skillIds = {QStringLiteral("notes")};
             s.output = AgenticScenarioOutputContract::fromJson(
                 parsedJson(R"({"format":"json","schemaId":"r/v1","strict":true,"eventName":"done"})"));
         },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {QStringLiteral("Scenario \"s\" uses strict JSON output without an inline jsonSchema")},
         {}},
        {"strict json output with an inline schema",
         [](AgenticScenario& s, auto&) {
             s.skillIds = {QStringLiteral("notes")};
             s.output = AgenticScenarioOutputContract::fromJson(
                 parsedJson(R"({"format":"json","jsonSchema":{},"strict":true,"eventName":"done"})"));
         },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {},
         {}},
        {"text output with structured fields and a UI",
         [](AgenticScenario& s, auto&) {
             s.skillIds = {QStringLiteral("notes")};
             s.output = AgenticScenarioOutputContract::fromJson(parsedJson(R"({"eventName":""})"));
             s.ui = Json::object();
         },
         {QStringLiteral("notes(package)")},
         std::nullopt,
         {QStringLiteral("Scenario \"s\" uses text output but declares structured output fields"),
          QStringLiteral("Scenario \"s\" declares UI DSL while output format is text")},
         {}},
    };
    const FakeResourceRegistry r = registry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgenticScenario scenario = baseScenario();
        ScenarioResolveOptions options = packageOptions();
        c.setup(scenario, options);
        const ScenarioResolution resolution =
            ScenarioResolver(&r).resolve(scenario, QStringLiteral("zh"), options);
        EXPECT_EQ(names(resolution.skills), c.skills);
        EXPECT_EQ(resolution.agent ? std::optional<QString>(resolution.agent->id) : std::nullopt, c.agentId);
        EXPECT_EQ(resolution.warnings, c.warnings);
        EXPECT_EQ(resolution.errors, c.errors);
        EXPECT_EQ(resolution.isValid(), c.errors.isEmpty());
    }
}

TEST(ScenarioResolver, AsksTheRegistryForTheLanguageAndWorkspace) {
    FakeResourceRegistry r = registry();
    AgenticScenario scenario = baseScenario();
    scenario.skillScope.includeIds = {QStringLiteral("english")};
    ScenarioResolveOptions options;
    options.kivoId = QStringLiteral("k1");
    EXPECT_TRUE(ScenarioResolver(&r).resolve(scenario, QStringLiteral("en"), options).isValid());
    ASSERT_EQ(r.queries.size(), 2);
    EXPECT_EQ(r.queries[1].language, QStringLiteral("en"));
    EXPECT_EQ(r.queries[1].kivoId, QStringLiteral("k1"));
    EXPECT_FALSE(ScenarioResolver(&r).resolve(scenario, std::nullopt).isValid());
}

TEST(ScenarioResolver, WithoutRegistryOrPackageLogsEveryErrorOnOneLine) {
    AgenticScenario scenario = baseScenario();
    scenario.agentId = QStringLiteral("main");
    scenario.skillIds = {QStringLiteral("a")};
    test::LogCapture log("quillondesk.tessary");
    const ScenarioResolution resolution = ScenarioResolver().resolve(scenario, std::nullopt);
    EXPECT_EQ(resolution.errors.size(), 2);
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_EQ(log.text(),
              QStringLiteral("Failed to fully resolve scenario s: Scenario \"s\" references missing agent "
                             "\"main\"; Scenario \"s\" references missing skill \"a\""));
}

TEST(ScenarioResolution, ContextMapListsEveryKeyInOrder) {
    const FakeResourceRegistry r = registry();
    AgenticScenario scenario = baseScenario();
    scenario.groupId = QString();
    scenario.agentId = QStringLiteral("local:triager");
    scenario.skillIds = {QStringLiteral("summary")};
    scenario.skillTags = {QStringLiteral("x")};
    scenario.tools = {QStringLiteral("read_file")};
    scenario.ui = parsedJson(R"({"kind":"scenarioApp"})");
    scenario.output = AgenticScenarioOutputContract::fromJson(
        parsedJson(R"({"format":"json","schemaId":"r/v1","eventName":"done"})"));
    const ScenarioResolution resolution =
        ScenarioResolver(&r).resolve(scenario, QStringLiteral("zh"), packageOptions());

    EXPECT_EQ(
        writtenText(resolution.toContextMap()),
        QStringLiteral(
            R"({"scenarioId":"s","scenarioName":"S","scenarioVersion":"0.0.0","scenarioGroupId":"",)"
            R"("scenarioAgentId":"local:triager","scenarioOutputFormat":"json","scenarioUi":{"kind":"scenarioApp"},)"
            R"("scenarioOutputSchemaId":"r/v1","scenarioOutputEventName":"done","scenarioTools":["read_file"],)"
            R"("scenarioDeniedTools":[],"scenarioSkillIds":["summary"],"scenarioSkillTags":["x"],)"
            R"("scenarioDeniedSkillIds":[],"scenarioDeniedSkillTags":[],"scenarioIncludeAllActiveSkills":false,)"
            R"("scenarioWarnings":["Scenario \"s\" is missing groupId"],"scenarioErrors":[],)"
            R"("scenarioResolvedAgentId":"triager","scenarioResolvedSkillIds":["Zeta","summary"],)"
            R"("scenarioLocalAgentIds":["triager"],"scenarioLocalSkillIds":["notes"," padded"]})"));

    const ScenarioResolution bare = ScenarioResolver().resolve(baseScenario(), std::nullopt);
    const Json map = bare.toContextMap();
    EXPECT_TRUE(map.at("scenarioResolvedAgentId").is_null());
    EXPECT_FALSE(map.contains("scenarioAgentId"));
    EXPECT_FALSE(map.contains("scenarioUi"));
}

}  // namespace
}  // namespace qd::tessary
