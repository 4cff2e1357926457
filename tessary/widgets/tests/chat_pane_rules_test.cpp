#include "tessary/core/agent/agent_registry.h"
#include "tessary/widgets/chat_panel/chat_empty_state.h"
#include "tessary/widgets/chat_panel/chat_panel.h"
#include "tessary/widgets/chat_panel/chat_session_history.h"
#include "tessary/widgets/chat_panel/core_workspace_panel.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/core/chat_message_tools.h"
#include "tessary/widgets/input/agent_selector_sheet.h"
#include "tessary/widgets/input/input_triggers.h"
#include "tessary/widgets/input/model_selector_dialog.h"
#include "tessary/widgets/input/token_count_widget.h"
#include "tessary/widgets/tests/chat_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using chat_test::chatMessage;
using framework::Json;

// "S:id" for a single message, "T:id,id" for a tool group, "D" for the to-do card.
QStringList describe(const QList<ChatMessage>& messages, const QList<ChatDisplayItem>& items) {
    QStringList out;
    for (const ChatDisplayItem& item : items) {
        switch (item.kind) {
        case ChatDisplayItem::Kind::single:
            out << "S:" + messages[item.indices.first()].id;
            break;
        case ChatDisplayItem::Kind::toolGroup: {
            QStringList ids;
            for (int index : item.indices) {
                ids << messages[index].id;
            }
            out << "T:" + ids.join(u',');
            break;
        }
        case ChatDisplayItem::Kind::todoGroup:
            out << QStringLiteral("D");
            break;
        }
    }
    return out;
}

ChatMessage msg(const char* id, const char* role, const char* content, const char* metadata = nullptr) {
    return chatMessage(QString::fromUtf8(id), QString::fromUtf8(role), QString::fromUtf8(content), metadata);
}

ChatMessage withToolCalls(ChatMessage m) {
    m.toolCalls = QList<Json>{Json{{"id", "c1"}, {"type", "function"}}};
    return m;
}

ChatMessage streaming(ChatMessage m) {
    m.isStreaming = true;
    return m;
}

TEST(ChatDisplay, FilterAndGroupingTable) {
    struct Case {
        const char* name;
        QList<ChatMessage> messages;
        QStringList items;
    };
    const QList<Case> cases{
        {"empty", {}, {}},
        {"assistant with tool calls hidden even with text; its results grouped",
         {msg("u", "user", "hi"), withToolCalls(msg("a", "assistant", "let me look")), msg("t1", "tool", "found"),
          msg("t2", "tool", "more")},
         {"S:u", "T:t1,t2"}},
        {"two tools, a user message, one tool",
         {msg("t1", "tool", "x"), msg("t2", "tool", "y"), msg("u", "user", "q"), msg("t3", "tool", "z")},
         {"T:t1,t2", "S:u", "T:t3"}},
        {"to-do results only: one card, later ones add nothing, later other tools group",
         {msg("t1", "tool", "Todo List (2 items)"), msg("u", "user", "ok"), msg("t2", "tool", "Added todo item: x"),
          msg("u2", "user", "go"), msg("t3", "tool", "ran"), msg("t4", "tool", "No todo items.")},
         {"D", "S:u", "S:u2", "T:t3"}},
        {"to-do card after the run's tool group",
         {msg("t1", "tool", "ran"), msg("t2", "tool", "x", R"({"tool": "todowrite"})")},
         {"T:t1", "D"}},
        {"system hidden whatever it holds", {msg("s", "system", "prompt"), msg("u", "user", "hi")}, {"S:u"}},
        {"hidden user with blank display content", {msg("u", "user", "x", R"({"hiddenFromChat": true, "displayContent": "  "})")}, {}},
        {"hidden user with display content but nothing else",
         {msg("u", "user", "", R"({"hiddenFromChat": true, "displayContent": "shown"})")}, {}},
        {"hidden user with display content and content",
         {msg("u", "user", "x", R"({"hiddenFromChat": true, "displayContent": "shown"})")}, {"S:u"}},
        {"hidden assistant", {msg("a", "assistant", "x", R"({"hiddenFromChat": true})")}, {}},
        {"user attachments under careKivoInput",
         {msg("u", "user", "", R"({"careKivoInput": {"attachments": []}})")}, {"S:u"}},
        {"user attachments not a list", {msg("u", "user", "", R"({"attachments": {"a": 1}})")}, {}},
        {"assistant empty with structured output", {msg("a", "assistant", " ", R"({"structuredOutput": {"x": 1}})")}, {"S:a"}},
        {"assistant empty with null ui", {msg("a", "assistant", "", R"({"ui": null})")}, {}},
        {"assistant empty and streaming", {streaming(msg("a", "assistant", ""))}, {"S:a"}},
        {"to-do JSON with the quoted key", {msg("t", "tool", R"(  {"item_count": 2})")}, {"D"}},
        {"item_count without quotes is an ordinary result", {msg("t", "tool", "{item_count: 2}")}, {"T:t"}},
        {"cleared to-do items", {msg("t", "tool", "Cleared 3 todo items")}, {"D"}},
        {"empty tool result hidden", {msg("t", "tool", "  ")}, {}},
        {"other role with text", {msg("x", "developer", "note")}, {"S:x"}},
    };
    for (const Case& c : cases) {
        ChatDisplayModel model;
        model.update(c.messages);
        EXPECT_EQ(describe(c.messages, model.items()), c.items) << c.name;
    }
}

TEST(ChatDisplay, StreamingUpdatesOnlyTheGrowingEntry) {
    QList<ChatMessage> messages{msg("u", "user", "hello there"), msg("t1", "tool", "done"),
                                streaming(msg("a", "assistant", "Hi"))};
    ChatDisplayModel model;
    ChatDisplayModel::Change first = model.update(messages);
    EXPECT_TRUE(first.itemsRebuilt);
    const qint64 before = model.estimatedTokens();
    messages[2].content += QStringLiteral(" there, how can I help you today");
    const ChatDisplayModel::Change next = model.update(messages);
    EXPECT_FALSE(next.itemsRebuilt);
    EXPECT_EQ(next.updatedItems, QList<int>{2});
    EXPECT_GT(model.estimatedTokens(), before);
    messages[2].isStreaming = false;
    messages.append(msg("u2", "user", "thanks"));
    EXPECT_TRUE(model.update(messages).itemsRebuilt);
    EXPECT_EQ(model.items().size(), 4);
    messages.removeLast();
    messages.removeLast();
    EXPECT_TRUE(model.update(messages).itemsRebuilt);
    qint64 sum = 0;
    for (const ChatMessage& m : std::as_const(messages)) {
        sum += estimateMessageTokens(m);
    }
    EXPECT_EQ(model.estimatedTokens(), sum);
}

TEST(ChatDisplay, TokenEstimate) {
    struct Case {
        QString text;
        qint64 tokens;
    };
    for (const Case& c : {Case{"", 0}, Case{"   \n\t ", 0}, Case{"a  b", 1}, Case{"abcde", 2}, Case{"abcd", 1},
                          Case{"  ab \n\n cd  ", 2}, Case{QString(4000, u'x'), 1000}, Case{"你好世界！", 2}}) {
        EXPECT_EQ(estimateTextTokens(c.text), c.tokens) << c.text.toStdString();
    }
    ChatMessage m = msg("a", "assistant", "abcd");
    m.reasoningContent = QStringLiteral("abcdefgh");
    EXPECT_EQ(estimateMessageTokens(m), 3);
    m.reasoningContent = QString();
    EXPECT_EQ(estimateMessageTokens(m), 1);
}

TEST(ChatDisplay, ShortTokenFormatAndLevels) {
    for (const auto& [tokens, text] : std::initializer_list<std::pair<qint64, const char*>>{
             {0, "0"}, {999, "999"}, {1000, "1.0k"}, {12345, "12.3k"}, {15360, "15.4k"}, {200000, "200.0k"}}) {
        EXPECT_EQ(fmtTokens(tokens), QString::fromUtf8(text));
    }
    EXPECT_EQ(contextLevelOf(0.6), ContextLevel::calm);
    EXPECT_EQ(contextLevelOf(0.6000001), ContextLevel::warning);
    EXPECT_EQ(contextLevelOf(0.8), ContextLevel::warning);
    EXPECT_EQ(contextLevelOf(0.8000001), ContextLevel::critical);
    EXPECT_EQ(contextUsageTooltip(1000, 200000), QStringLiteral("上下文使用量：~1.0k / 200.0k tokens (0.5%)"));
    EXPECT_EQ(contextUsageTooltip(250000, 200000), QStringLiteral("上下文使用量：~250.0k / 200.0k tokens (100.0%)"));
}

TEST(ChatDisplay, AgentColour) {
    const QColor blue(0x21, 0x96, 0xF3);
    EXPECT_EQ(parseAgentColor(std::nullopt), blue);
    EXPECT_EQ(parseAgentColor(QString()), blue);
    EXPECT_EQ(parseAgentColor(QStringLiteral("zz")), blue);
    EXPECT_EQ(parseAgentColor(QStringLiteral("#4CAF50")), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(parseAgentColor(QStringLiteral("4CAF50")), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(parseAgentColor(QStringLiteral("#804CAF50")).alpha(), 0x80);
}

TEST(ChatDisplay, ErrorHints) {
    struct Case {
        QString raw;
        QString shown;
    };
    for (const Case& c : {
             Case{"HTTP 401 Unauthorized", "API Key 无效或已过期，请检查模型配置"},
             Case{"Invalid API Key provided", "API Key 无效或已过期，请检查模型配置"},
             Case{"403 forbidden", "访问被拒绝，请检查权限配置"},
             Case{"status 429: slow down", "请求过于频繁，请稍后重试"},
             Case{"upstream 502", "服务暂时不可用，请稍后重试"},
             Case{"timed out after 5000 ms", "服务暂时不可用，请稍后重试"},
             Case{"SocketException: refused", "网络连接失败，请检查网络"},
             Case{"the network is down", "网络连接失败，请检查网络"},
             Case{"Failed to send message: Exception: model refused  ", "model refused"},
             Case{"Exception: odd", "Exception: odd"},
             Case{"plain failure", "plain failure"},
         }) {
        EXPECT_EQ(chatErrorHint(c.raw), c.shown) << c.raw.toStdString();
    }
}

TEST(ChatDisplay, TypingIndicatorTexts) {
    EXPECT_EQ(formatElapsed(59999), QStringLiteral("59s"));
    EXPECT_EQ(formatElapsed(60000), QStringLiteral("1m 0s"));
    EXPECT_EQ(formatElapsed((62 * 60 + 5) * 1000), QStringLiteral("62m 5s"));
    EXPECT_EQ(previewStreamingDelta(QStringLiteral("  hello\nworld  ")), QStringLiteral("hello world"));
    QString emoji;
    for (int i = 0; i < 40; ++i) {
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    }
    EXPECT_EQ(previewStreamingDelta(emoji).toUcs4().size(), 30);
}

TEST(ChatDisplay, SessionDatesAndServerMatching) {
    const QDateTime now(QDate(2026, 6, 20), QTime(12, 0));
    EXPECT_EQ(formatSessionDate(now.addSecs(-90), now), QStringLiteral("1分钟前"));
    EXPECT_EQ(formatSessionDate(now.addSecs(30), now), QStringLiteral("刚刚"));
    EXPECT_EQ(formatSessionDate(now.addSecs(-25 * 3600), now), QStringLiteral("1天前"));
    EXPECT_EQ(formatSessionDate(now.addSecs(-3 * 3600), now), QStringLiteral("3小时前"));
    EXPECT_EQ(formatSessionDate(QDateTime(QDate(2026, 3, 5), QTime(9, 0)), now), QStringLiteral("3/5"));

    models::UserSession server;
    server.uuid = QStringLiteral("other");
    server.detail = QStringLiteral(R"({"uuid": "s-1"})");
    EXPECT_TRUE(matchesAgenticId(server, QStringLiteral("s-1")));
    EXPECT_FALSE(matchesAgenticId(server, QStringLiteral("s-2")));
    server.detail = QStringLiteral("{not json");
    EXPECT_FALSE(matchesAgenticId(server, QStringLiteral("s-1")));
    server.uuid = QStringLiteral("s-1");
    EXPECT_TRUE(matchesAgenticId(server, QStringLiteral("s-1")));
}

TEST(ChatDisplay, TriggerRules) {
    using K = InputTrigger::Kind;
    struct Case {
        const char* name;
        QString text;
        int cursor;
        InputTrigger expected;
    };
    for (const Case& c : {
             Case{"skill at the end", "see @skill:Re", -1, {K::skill, "re"}},
             Case{"skill with nothing after the colon", "@skill:", 7, {K::skill, ""}},
             Case{"caret at 0 searches the whole text", "@skill:x", 0, {K::skill, "x"}},
             Case{"caret mid-trigger", "@skill:report", 9, {K::skill, "re"}},
             Case{"@sk is a file mention", "@sk", 3, {K::file, "sk"}},
             Case{"@ after other characters", "mail@Doc.md", 11, {K::file, "doc.md"}},
             Case{"Chinese after @skill:", "@skill:报告", 9, {}},
             Case{"lone slash", "/", 1, {K::command, ""}},
             Case{"/c", "/c", 2, {K::command, "c"}},
             Case{"/clear now", "/clear now", 10, {K::command, "clear now"}},
             Case{"leading space before the slash", " /clear", 7, {}},
             Case{"mention ends before a line break", "@sk\n", 4, {}},
         }) {
        EXPECT_EQ(detectInputTrigger(c.text, c.cursor), c.expected) << c.name;
    }
    const QStringList names = [] {
        QStringList out;
        for (const SlashCmd& command : matchingCommands(builtinSlashCommands(), QStringLiteral("c"))) {
            out << command.name;
        }
        return out;
    }();
    EXPECT_EQ(names, (QStringList{"clear", "compact"}));
    EXPECT_TRUE(matchingCommands(builtinSlashCommands(), QStringLiteral("clear now")).isEmpty());
    EXPECT_EQ(matchingCommands(builtinSlashCommands(), QString()).size(), 5);
}

TEST(ChatDisplay, MentionRemoval) {
    using K = InputTrigger::Kind;
    EXPECT_EQ(removeMention(QStringLiteral("see @skill:rep"), -1, K::skill), (TextWithCaret{"see ", 4}));
    EXPECT_EQ(removeMention(QStringLiteral("a @skill:rep tail"), 12, K::skill), (TextWithCaret{"a  tail", 2}));
    EXPECT_EQ(removeMention(QStringLiteral("read @no"), 8, K::file), (TextWithCaret{"read ", 5}));
    EXPECT_EQ(removeMention(QStringLiteral("edited away"), 11, K::skill), std::nullopt);
    EXPECT_EQ(commandText(QStringLiteral("clear")), (TextWithCaret{"/clear ", 7}));
    EXPECT_EQ(mentionFileIcon(QStringLiteral("README")), QStringLiteral("insert_drive_file_outlined"));
    EXPECT_EQ(mentionFileIcon(QStringLiteral("photo.JPG")), QStringLiteral("image_outlined"));
    EXPECT_EQ(mentionFileIcon(QStringLiteral("a.tar.py")), QStringLiteral("code"));
    EXPECT_EQ(mentionFileIcon(QStringLiteral("notes.md")), QStringLiteral("description_outlined"));
}

TEST(ChatDisplay, ModelDialogRules) {
    auto model = [](const char* id, const char* provider) {
        Model m;
        m.id = QString::fromUtf8(id);
        m.providerID = QString::fromUtf8(provider);
        m.name = m.id;
        return m;
    };
    const QList<Model> models{model("gpt-a", "openai"), model("claude", "anthropic"), model("gpt-b", "openai")};
    ModelSelectorDialog dialog(models, QStringLiteral("nothing"));
    EXPECT_EQ(dialog.groupOrder(), (QStringList{"anthropic", "openai"}));
    EXPECT_EQ(dialog.rowModelIds(), (QStringList{"claude", "gpt-a", "gpt-b"}));
    EXPECT_EQ(ModelSelectorDialog::providerDisplayName(QStringLiteral("deepseek")), QStringLiteral("DEEPSEEK"));
    EXPECT_EQ(ModelSelectorDialog::providerDisplayName(QStringLiteral("aliyun")), QStringLiteral("阿里云百炼"));
    EXPECT_EQ(ModelSelectorDialog::providerIcon(QStringLiteral("deepseek")), QStringLiteral("hub"));
    EXPECT_FALSE(ModelSelectorDialog::providerBrandColor(QStringLiteral("deepseek")).has_value());
    for (const auto& [tokens, text] : std::initializer_list<std::pair<qint64, const char*>>{
             {200000, "200K"}, {131072, "131K"}, {999499, "999K"}, {999500, "1.0M"}, {1048576, "1.0M"},
             {2000000, "2.0M"}, {1500, "2K"}, {500, "1K"}}) {
        EXPECT_EQ(ModelSelectorDialog::contextBadgeText(tokens), QString::fromUtf8(text)) << tokens;
    }
    EXPECT_EQ(ModelSelectorDialog::familyIcon(std::nullopt), QStringLiteral("model_training"));
    EXPECT_EQ(ModelSelectorDialog::familyIcon(QStringLiteral("Claude-3.5")), QStringLiteral("auto_awesome"));
    EXPECT_EQ(ModelSelectorDialog::familyColor(QStringLiteral("gpt-qwen")), QColor(0x10, 0xA3, 0x7F));
}

TEST(ChatDisplay, AgentPickerList) {
    AgentRegistry registry;
    auto agent = [](const char* id, AgentMode mode, bool hidden) {
        AgenticAgent a;
        a.id = QString::fromUtf8(id);
        a.name = a.id;
        a.mode = mode;
        a.hidden = hidden;
        return a;
    };
    registry.registerAgent(agent("p1", AgentMode::primary, false));
    registry.registerAgent(agent("p2", AgentMode::all, false));
    registry.registerAgent(agent("h", AgentMode::primary, true));
    registry.registerAgent(agent("s", AgentMode::subagent, false));
    auto ids = [](const QList<AgenticAgent>& agents) {
        QStringList out;
        for (const AgenticAgent& a : agents) {
            out << a.id;
        }
        return out;
    };
    const QStringList primaries = ids(resolveAgentPickerAgents(registry, std::nullopt));
    EXPECT_TRUE(primaries.contains("p1") && primaries.contains("p2"));
    EXPECT_FALSE(primaries.contains("h") || primaries.contains("s"));
    EXPECT_EQ(ids(resolveAgentPickerAgents(registry, QStringList{"s"})), QStringList{"s"});
    EXPECT_EQ(ids(resolveAgentPickerAgents(registry, QStringList{"p2", "gone", "p2"})), (QStringList{"p2", "p2"}));
    EXPECT_EQ(ids(resolveAgentPickerAgents(registry, QStringList{})), primaries);
}

TEST(ChatDisplay, ComposedMessageCarriesPills) {
    ComposedMessage plain{QStringLiteral("hi"), {}, {}};
    EXPECT_EQ(composedMessageMetadata(plain), std::nullopt);
    EXPECT_EQ(contentWithOfferedSkills(QStringLiteral("hi"), {}), QStringLiteral("hi"));
    WorkspaceFile file;
    file.name = QStringLiteral("data.csv");
    file.path = QStringLiteral("/ws/out/data.csv");
    file.mimeType = QStringLiteral("text/csv");
    ComposedMessage rich{QStringLiteral("analyse"), {workspaceAttachmentRecord(file)}, {"stats", "stats"}};
    const Json metadata = *composedMessageMetadata(rich);
    EXPECT_EQ(metadata["attachments"][0]["localPath"], "/ws/out/data.csv");
    EXPECT_EQ(metadata["attachments"][0]["name"], "data.csv");
    EXPECT_EQ(metadata["skills"], Json::array({"stats", "stats"}));
    EXPECT_EQ(metadata["displayContent"], "analyse");
    const QString content = contentWithOfferedSkills(rich.text, rich.skills);
    EXPECT_TRUE(content.startsWith(u"analyse\n\n<offered_skills>"));
    EXPECT_EQ(content.count(u"stats"), 1);
}

}  // namespace
}  // namespace qd::tessary
