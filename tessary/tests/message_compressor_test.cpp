#include "tessary/core/optimization/message_compressor.h"
#include "tessary/core/optimization/token_counter.h"

#include "testing/fake_clock.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

const QDateTime kStart = QDateTime(QDate(2025, 3, 7), QTime(9, 0, 0), Qt::UTC);

SessionMessage message(const QString& role, const QString& content, qint64 secondsAfterStart = 0) {
    SessionMessage out;
    out.id = QStringLiteral("m%1").arg(secondsAfterStart);
    out.role = role;
    out.content = content;
    out.timestamp = kStart.addSecs(secondsAfterStart);
    return out;
}

QList<SessionMessage> compress(const QList<SessionMessage>& messages) {
    test::FakeClock clock;
    return MessageCompressor::compressSessionMessages(messages, clock);
}

TEST(TokenCounter, EstimatesFromCharacters) {
    struct Case {
        const char* name;
        QList<SessionMessage> messages;
        qint64 tokens;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"empty content and role", {message("", "")}, 10},
        {"white space collapses", {message("user", "a  b")}, 12},
        {"only blanks", {message("user", "   \n ")}, 11},
        {"rounds up", {message("assistant", "12345")}, 2 + 3 + 10},
        {"two messages", {message("user", "a"), message("tool", "abcdefgh")}, 12 + 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenCounter::countSessionMessages(c.messages), c.tokens) << c.name;
    }
}

TEST(MessageCompressor, AnEmptyHistoryComesBackUnchanged) {
    EXPECT_TRUE(compress({}).isEmpty());
}

TEST(MessageCompressor, SummarisesEverythingBeforeTheLatestUserTurn) {
    const QList<SessionMessage> history{
        message("system", "rules", 0),
        message("user", "What is 2+2?", 10),
        message("assistant", "Using tool: calculator now", 20),
        message("tool", "4", 30),
        message("assistant", "It is 4.", 75 * 60),
        message("user", "And 3+3? Please answer in full.", 75 * 60 + 5),
        message("assistant", "Using tool: calculator", 75 * 60 + 6),
    };
    test::FakeClock clock;
    const QList<SessionMessage> out = MessageCompressor::compressSessionMessages(history, clock);
    ASSERT_EQ(out.size(), 3);
    const SessionMessage& summary = out[0];
    EXPECT_EQ(summary.id, QStringLiteral("summary_%1").arg(test::FakeClock::kDefaultStartMs));
    EXPECT_EQ(summary.role, QStringLiteral("system"));
    EXPECT_FALSE(summary.isStreaming);
    EXPECT_FALSE(summary.isThinking);
    EXPECT_EQ(summary.timestamp, clock.now());
    EXPECT_EQ(summary.content, QStringLiteral("--- Conversation Summary ---\n"
                                              "This conversation has been compressed to save tokens.\n"
                                              "\n"
                                              "Message Statistics:\n"
                                              "  User messages: 1\n"
                                              "  Assistant messages: 2\n"
                                              "  System messages: 1\n"
                                              "  Total: 5 messages\n"
                                              "\n"
                                              "Key Topics Discussed:\n"
                                              "  - What is 2+2?\n"
                                              "\n"
                                              "Tools Used:\n"
                                              "  - calculator\n"
                                              "\n"
                                              "Time Range:\n"
                                              "  From: 2025-03-07T09:00:00.000Z\n"
                                              "  To: 2025-03-07T10:15:00.000Z\n"
                                              "  Duration: 1h 15m\n"));
    EXPECT_EQ(out[1], history[5]) << "the latest user turn stays as it was";
    EXPECT_EQ(out[2], history[6]);
}

TEST(MessageCompressor, WhatHasNothingBeforeItsLatestUserTurnStaysWhole) {
    const QList<SessionMessage> history{message("user", "Why?"), message("assistant", "Because.", 1)};
    EXPECT_EQ(compress(history), history);
}

TEST(MessageCompressor, AHistoryWithoutUserTurnsIsSummarisedWhole) {
    const QList<SessionMessage> out = compress({message("", "")});
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(
        out[0].content.contains("  User messages: 0\n  Assistant messages: 0\n  System messages: 0\n"
                                "  Total: 1 messages\n"));
    EXPECT_TRUE(out[0].content.endsWith("  Duration: 0s\n"));
}

TEST(MessageCompressor, PicksShortQuestionsAndAnnouncedTools) {
    struct Case {
        const char* name;
        QList<SessionMessage> older;
        QString expectedPart;
        bool present;
    };
    const QString hundred = QString(98, u'x') + QStringLiteral("?\n");
    const Case cases[] = {
        {"two questions on two lines join", {message("user", "Why?\nReally?")}, "  - Why? Really?\n", true},
        {"100 units is too long", {message("user", hundred)}, "Key Topics", false},
        {"full-width question mark", {message("user", QStringLiteral("为什么？"))}, "Key Topics", false},
        {"tool after one blank",
         {message("assistant", "Using tool: read_file")},
         "Tools Used:\n  - read_file\n",
         true},
        {"tool without the blank", {message("assistant", "Using tool:read_file")}, "Tools Used", false},
        {"one line per tool",
         {message("assistant", "Using tool: read_file"),
          message("assistant", "Using tool: read_file then more"),
          message("assistant", "x Using tool: grep_2")},
         "Tools Used:\n  - read_file\n  - grep_2\n\n",
         true},
        {"tool messages count only in the total",
         {message("tool", "out"), message("tool", "out")},
         "  User messages: 0\n  Assistant messages: 0\n  System messages: 0\n  Total: 2 messages\n",
         true},
    };
    for (const Case& c : cases) {
        const QString summary = MessageCompressor::buildSummary(c.older);
        EXPECT_EQ(summary.contains(c.expectedPart), c.present) << c.name << "\n" << qPrintable(summary);
    }
}

TEST(MessageCompressor, ListsAtMostFiveQuestions) {
    QList<SessionMessage> older;
    for (int i = 1; i <= 6; ++i) {
        older << message("user", QStringLiteral("Question %1?").arg(i), i);
    }
    const QString summary = MessageCompressor::buildSummary(older);
    EXPECT_TRUE(summary.contains("  - Question 5?\n\n"));
    EXPECT_FALSE(summary.contains("Question 6?"));
}

TEST(MessageCompressor, DurationsPrintWholeUnitsAndTheirRemainders) {
    struct Case {
        qint64 ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "0s"},
        {45'000, "45s"},
        {59'999, "59s"},
        {90'000, "1m 30s"},
        {150'000, "2m 30s"},
        {75 * 60'000, "1h 15m"},
        {(2 * 60 + 5) * 60'000 + 30'000, "2h 5m"},
        {26 * 3'600'000, "26h 0m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageCompressor::formatDuration(c.ms), QString(c.text)) << c.ms;
    }
}

TEST(SessionMessage, WritesOptionalKeysOnlyWhenTheyCarrySomething) {
    SessionMessage bare = message("assistant", "hi");
    bare.toolCalls = QList<framework::Json>();
    bare.toolCallId = QString();
    bare.parts = QList<framework::Json>();
    bare.reasoningContent = QString();
    bare.metadata = framework::Json::object();
    EXPECT_EQ(
        bare.toJson().dump(),
        R"({"id":"m0","role":"assistant","content":"hi","timestamp":"2025-03-07T09:00:00.000Z","isStreaming":false})");

    SessionMessage full = bare;
    full.toolCalls = QList<framework::Json>{framework::Json{{"id", "c1"}}};
    full.toolCallId = "c1";
    full.isThinking = true;
    full.metadata = framework::Json{{"k", 1}};
    EXPECT_EQ(
        full.toJson().dump(),
        R"({"id":"m0","role":"assistant","content":"hi","timestamp":"2025-03-07T09:00:00.000Z","isStreaming":false,"toolCalls":[{"id":"c1"}],"toolCallId":"c1","isThinking":true,"metadata":{"k":1}})");
    EXPECT_EQ(message("user", QString(60, u'a')).toString(),
              QStringLiteral("SessionMessage(id: m0, role: user, content: ") + QString(50, u'a') + "...)");
}

}  // namespace
}  // namespace qd::tessary
