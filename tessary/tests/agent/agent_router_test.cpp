#include "tessary/core/agent/agent_router.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/builtin/builtin_agents.h"

#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

AgenticAgent agent(const char* id, QStringList keywords = {}, const char* description = "",
                   const char* prompt = "", bool hidden = false) {
    AgenticAgent a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.keywords = std::move(keywords);
    a.description = QString::fromUtf8(description);
    a.systemPrompt = QString::fromUtf8(prompt);
    a.hidden = hidden;
    a.mode = AgentMode::primary;
    return a;
}

QStringList tenKeywords() {
    QStringList k;
    for (int i = 0; i < 9; ++i) {
        k << QStringLiteral("filler%1").arg(i);
    }
    k << QStringLiteral("Sleep");
    return k;
}

TEST(AgentRegistry, StartsWithGeneralAndReplacesInPlace) {
    AgentRegistry registry;
    const std::optional<AgenticAgent> general = registry.getAgent(QStringLiteral("general"));
    ASSERT_TRUE(general);
    EXPECT_EQ(general->keywords.size(), 70);
    EXPECT_EQ(general->systemPrompt.count(u'\n'), 131);
    EXPECT_TRUE(general->systemPrompt.startsWith(
        QStringLiteral("您是 Corvath，一位专业的通用知识工作者 AI 助手。\n\n## 🚨")));
    EXPECT_TRUE(general->systemPrompt.endsWith(QStringLiteral("- 重视服务对象的主观体验和叙事\n")));
    EXPECT_TRUE(
        general->systemPrompt.contains(QStringLiteral("```\n<file lines=\"59\" shown=\"59\" start=\"1\" "
                                                      "complete=\"true\">\n...文件内容...\n</file>\n```")));
    EXPECT_TRUE(general->builtIn);
    EXPECT_EQ(general->tools.size(), 10);
    EXPECT_EQ(dataSourceCitationRules().size(), 739);

    EXPECT_EQ(registry.getPrimaryAgents().size(), 1);
    EXPECT_TRUE(registry.getSubagents().isEmpty());

    AgenticAgent sub = agent("helper");
    sub.mode = AgentMode::subagent;
    registry.registerAgent(sub);
    registry.registerAgent(agent("hidden", {}, "", "", true));
    AgenticAgent inlineAgent = agent("inline");
    inlineAgent.mode = AgentMode::inline_;
    registry.registerAgent(inlineAgent);
    AgenticAgent replaced = agent("general");
    replaced.name = QStringLiteral("Replaced");
    registry.registerAgent(replaced);
    const QList<AgenticAgent> all = registry.getAllAgents();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].name, QStringLiteral("Replaced"));
    EXPECT_EQ(registry.getPrimaryAgents().size(), 1);
    EXPECT_EQ(registry.getSubagents().size(), 1);
}

struct RouteCase {
    const char* name;
    QList<AgenticAgent> candidates;
    const char* input;
    std::optional<QString> expected;
};

class RouterTable : public testing::TestWithParam<RouteCase> {};

TEST_P(RouterTable, PicksBestOrFallsBack) {
    const RouteCase& c = GetParam();
    AgentRegistry registry;
    for (const AgenticAgent& a : c.candidates) {
        if (a.id != u"general") {
            registry.registerAgent(a);
        }
    }
    const std::optional<AgenticAgent> picked =
        AgentRouter(registry).selectAgent(QString::fromUtf8(c.input), c.candidates);
    EXPECT_EQ(picked ? std::optional<QString>(picked->id) : std::nullopt, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouterTable,
    testing::Values(
        RouteCase{"none", {}, "anything", std::nullopt},
        RouteCase{"singleHiddenUnscored", {agent("h", {}, "", "", true)}, "x", QStringLiteral("h")},
        RouteCase{
            "zeroScoresGiveGeneral", {agent("a"), agent("b")}, "hello there", QStringLiteral("general")},
        RouteCase{"exactKeywordAccepted",
                  {agent("a"), agent("sleepy", tenKeywords())},
                  "sleep",
                  QStringLiteral("sleepy")},
        RouteCase{"hiddenNeverReturned",
                  {agent("vis"), agent("hid", {QStringLiteral("sleep")}, "", "", true)},
                  "sleep",
                  QStringLiteral("general")},
        RouteCase{"tieGoesToFirst",
                  {agent("first", {QStringLiteral("plan")}), agent("second", {QStringLiteral("plan")})},
                  "plan",
                  QStringLiteral("first")},
        RouteCase{"descriptionWords",
                  {agent("a", {}, "writes reports"), agent("b", {}, "draws charts for patients")},
                  "patients charts",
                  QStringLiteral("b")},
        RouteCase{"containedKeywordBelowThreshold",
                  {agent("x"), agent("y")},
                  "抑郁 today",
                  QStringLiteral("general")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgentRouter, MeasuresAsSpecified) {
    EXPECT_EQ(AgentRouter::tokenize(QStringLiteral("抑郁 patient")),
              (QStringList{QStringLiteral("抑"), QStringLiteral("郁"), QStringLiteral("patient")}));
    EXPECT_EQ(
        AgentRouter::tokenize(QStringLiteral("ab中cd  e")),
        (QStringList{QStringLiteral("ab"), QStringLiteral("中"), QStringLiteral("cd"), QStringLiteral("e")}));
    AgentRegistry registry;
    const AgenticAgent sleepy = agent("sleepy", tenKeywords());
    EXPECT_DOUBLE_EQ(AgentRouter::matchKeywords(QStringLiteral("sleep"), sleepy), 0.3);
    EXPECT_GE(AgentRouter(registry).score(QStringLiteral("sleep"), sleepy), 0.15);
    // One contained keyword among the 70 of "general" stays below the threshold.
    const AgenticAgent general = *registry.getAgent(QStringLiteral("general"));
    EXPECT_NEAR(
        AgentRouter::matchKeywords(QStringLiteral("我最近失眠了"), general) * AgentRouter::keywordWeight,
        0.5 / 70.0, 1e-9);
    // Description tokens need two characters, prompt tokens three.
    const AgenticAgent words = agent("w", {}, "an ox", "an ox");
    const QStringList tokens = AgentRouter::tokenize(QStringLiteral("an ox"));
    EXPECT_DOUBLE_EQ(AgentRouter::matchDescription(tokens, words), 1.0);
    EXPECT_DOUBLE_EQ(AgentRouter::matchSystemPrompt(tokens, words), 0.0);
}

TEST(AgentRouter, LogsScoresWithThreeDecimals) {
    AgentRegistry registry;
    test::LogCapture log("quillondesk.tessary");
    AgentRouter(registry).selectAgent(QStringLiteral("q"), {agent("a"), agent("b")});
    EXPECT_TRUE(log.text().contains(QStringLiteral("  Agent \"a\" score: 0.000")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("  Best match: \"null\" with score 0.000")));
}

}  // namespace
}  // namespace qd::tessary
