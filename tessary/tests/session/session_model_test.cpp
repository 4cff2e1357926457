#include "tessary/core/session/models/session.h"

#include "framework/core/errors.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

SessionMessage message(const QString& id, const QString& role) {
    SessionMessage out;
    out.id = id;
    out.role = role;
    out.content = role + QStringLiteral(" text");
    out.timestamp = QDateTime::fromMSecsSinceEpoch(1741309502417);
    return out;
}

TEST(Session, CreateTitlesWithTheLocalTimeUnlessGivenATitle) {
    test::FixedTimeZone zone("UTC");
    test::FakeClock clock(1741338302417);  // 2025-03-07 09:05:02.417 UTC
    const Session untitled = Session::create(std::nullopt, clock);
    EXPECT_EQ(untitled.title, "New Session - 2025-03-07 09:05:02.417");
    EXPECT_EQ(untitled.id.size(), 36);
    EXPECT_EQ(untitled.id, untitled.id.toLower());
    EXPECT_EQ(untitled.createdAt.toMSecsSinceEpoch(), 1741338302417);
    EXPECT_EQ(Session::create(QString(), clock).title, "");
    EXPECT_NE(Session::create(std::nullopt, clock).id, untitled.id);
}

TEST(Session, ForkedTitleCountsUpOnlyTheLastSuffix) {
    const struct {
        const char* title;
        const char* forked;
    } cases[] = {
        {"Plan", "Plan (fork #1)"},
        {"Plan (fork #9)", "Plan (fork #10)"},
        {"Plan (fork #2) (fork #3)", "Plan (fork #2) (fork #4)"},
        {" (fork #4)", " (fork #4) (fork #1)"},
        {"Plan (fork #x)", "Plan (fork #x) (fork #1)"},
        {"Plan (fork #2)\n", "Plan (fork #2)\n (fork #1)"},
        {"a\nb (fork #2)", "a\nb (fork #2) (fork #1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Session::forkedTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.forked)) << c.title;
    }
}

TEST(Session, ForkCopiesEverythingUnderNewIds) {
    test::FakeClock clock;
    Session source = Session::create(QStringLiteral("Plan"), clock);
    source.product = 1;
    source.twinId = 5;
    source.userId = 42;
    source.workspacePath = QStringLiteral("/w");
    SessionMessage first = message(QStringLiteral("m1"), QStringLiteral("assistant"));
    first.metadata = Json{{"k", "v"}};
    first.toolCalls = QList<Json>{Json{{"name", "grep"}}};
    source.addMessage(first, clock);
    source.updateSummary();

    Session fork = source.fork(clock);
    EXPECT_NE(fork.id, source.id);
    EXPECT_EQ(fork.parentId, source.id);
    EXPECT_EQ(fork.title, "Plan (fork #1)");
    EXPECT_EQ(fork.userContext(), source.userContext());
    EXPECT_EQ(fork.workspacePath, source.workspacePath);
    EXPECT_FALSE(fork.summary.has_value());
    ASSERT_EQ(fork.messages.size(), 1);
    EXPECT_NE(fork.messages[0].id, "m1");
    EXPECT_EQ(fork.messages[0].content, first.content);

    (*fork.messages[0].metadata)["k"] = "changed";
    (*fork.messages[0].toolCalls)[0]["name"] = "changed";
    EXPECT_EQ(source.messages[0].metadata->at("k"), "v");
    EXPECT_EQ(source.messages[0].toolCalls->at(0).at("name"), "grep");
    EXPECT_TRUE(Session::create(std::nullopt, clock).fork(clock).messages.isEmpty());
}

TEST(Session, SummaryCountsExactRoleNames) {
    test::FakeClock clock;
    Session session = Session::create(std::nullopt, clock);
    for (const char* role : {"user", "assistant", "tool", "system", "User"}) {
        session.addMessage(message(QString::fromLatin1(role), QString::fromLatin1(role)), clock);
    }
    session.updateSummary();
    EXPECT_EQ(session.summary, (SessionSummary{5, 1, 1, 1}));
    EXPECT_EQ(session.summary->toString(), "SessionSummary(messages: 5, user: 1, assistant: 1, tools: 1)");
}

TEST(Session, JsonHoldsEveryKeyInOrder) {
    test::FixedTimeZone zone("UTC");
    test::FakeClock clock;
    Session session = Session::create(QStringLiteral("t"), clock);
    const Json json = session.toJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "createdAt", "updatedAt", "parentId", "messages",
                                              "isArchived", "summary", "product", "twinId", "userId",
                                              "workspacePath", "currentAgentId", "currentModelId",
                                              "sandboxConfig", "toolExecutionHistory", "toolCallHistory"}));
    EXPECT_EQ(json["createdAt"], "2024-01-15T09:00:00.000");
    EXPECT_TRUE(json["parentId"].is_null());
    EXPECT_EQ(json["toolCallHistory"], Json::array());
}

TEST(SessionSummary, FromJsonNeedsAllFourIntegers) {
    const Json full{
        {"messageCount", 3}, {"userMessageCount", 1}, {"assistantMessageCount", 1}, {"toolUseCount", 1}};
    EXPECT_EQ(SessionSummary::fromJson(full), (SessionSummary{3, 1, 1, 1}));
    Json missing = full;
    missing.erase("toolUseCount");
    EXPECT_THROW(SessionSummary::fromJson(missing), framework::JsonError);
    Json text = full;
    text["messageCount"] = "3";
    EXPECT_THROW(SessionSummary::fromJson(text), framework::JsonError);
}

TEST(Session, EqualByIdOnly) {
    test::FakeClock clock;
    Session a = Session::create(QStringLiteral("a"), clock);
    Session b = a;
    b.title = QStringLiteral("b");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Session::create(QStringLiteral("a"), clock));
}

}  // namespace
}  // namespace qd::tessary
