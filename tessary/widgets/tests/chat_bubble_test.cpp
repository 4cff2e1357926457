#include "tessary/widgets/chat_bubble.h"

#include "framework/core/json_parse.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/citation/citation_aware_markdown.h"
#include "tessary/widgets/output/output_block_widgets.h"
#include "tessary/widgets/parts/file_part_widget.h"
#include "tessary/widgets/todo/todo_list_card.h"
#include "tessary/widgets/tool/tool_message_timeline_card.h"
#include "tessary/widgets/tests/chat_test_support.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widgets/markdown/crv_markdown.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

using chat_test::chatMessage;
constexpr auto message = [](const QString& id, const QString& role, const QString& content,
                            const char* metadata = nullptr) { return chatMessage(id, role, content, metadata); };

class Bubbles : public framework::testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        saved_ = chatViewServices();
        chatViewServices().localAccess = [](const QString&) { return false; };
    }
    void TearDown() override { chatViewServices() = saved_; }
    ChatViewServices saved_;
};

TEST_F(Bubbles, AssistantContentByState) {
    ChatMessage streaming = message(QStringLiteral("a1"), QStringLiteral("assistant"), QString());
    ChatBubble bubble(streaming, true);
    ASSERT_NE(bubble.plainText(), nullptr);
    EXPECT_EQ(bubble.plainText()->text(), QStringLiteral("..."));
    bubble.setMessage(streaming, false);
    ASSERT_NE(bubble.markdown(), nullptr) << "after streaming an empty Markdown body";
    EXPECT_EQ(bubble.markdown()->text(), QString());

    ChatMessage thinking = message(QStringLiteral("a2"), QStringLiteral("assistant"), QString());
    thinking.reasoningContent = QStringLiteral("想一想");
    thinking.isThinking = true;
    ChatBubble live(thinking, true);
    EXPECT_NE(live.thinkingIndicator(), nullptr);
    EXPECT_NE(live.thinkingSection(), nullptr);
    EXPECT_EQ(live.markdown(), nullptr);
    EXPECT_EQ(live.plainText(), nullptr) << "empty content with reasoning shows only the reasoning";

    thinking.toolCalls = QList<Json>{framework::parseJson(R"({"id": "c"})")};
    ChatBubble withCalls(thinking, true);
    EXPECT_EQ(withCalls.thinkingIndicator(), nullptr);
    EXPECT_EQ(withCalls.thinkingSection(), nullptr);

    ChatMessage done = message(QStringLiteral("a3"), QStringLiteral("assistant"), QStringLiteral("答"));
    done.reasoningContent = QString(9000, u'r');
    ChatBubble after(done, false);
    EXPECT_EQ(after.thinkingIndicator(), nullptr);
    EXPECT_EQ(after.thinkingTitle(), QStringLiteral("思考了约 1m 0s"));
    EXPECT_FALSE(after.reasoningText()->isVisibleTo(&after));
    after.setThinkingExpanded(true);
    EXPECT_TRUE(after.reasoningText()->isVisibleTo(&after));

    ChatBubble tool(message(QStringLiteral("t"), QStringLiteral("tool"), QString(201, u'x')), false);
    EXPECT_EQ(tool.plainText()->text(), QString(200, u'x') + QStringLiteral("..."));
}

TEST_F(Bubbles, StructuredResultsAndUserAttachments) {
    ChatBubble hidden(message(QStringLiteral("s1"), QStringLiteral("assistant"), QStringLiteral("{\"raw\": 1}"),
                              R"({"structuredOutput": {"status": "completed", "renderPolicy": "hideRawJson",
                                  "envelope": {"blocks": [{"type": "text", "content": "正文"}, {"type": "chart"}]}}})"),
                      false);
    ASSERT_NE(hidden.blocksView(), nullptr);
    EXPECT_EQ(hidden.markdown(), nullptr) << "raw text hidden beside the blocks";
    EXPECT_EQ(hidden.blocksView()->findChildren<OutputBlockCard*>().size(), 2);
    EXPECT_NE(hidden.blocksView()->findChild<UnknownOutputBlockWidget*>(), nullptr);

    ChatBubble failed(message(QStringLiteral("s2"), QStringLiteral("assistant"), QStringLiteral("答"),
                              R"({"structuredOutput": {"status": "validation_failed", "eventName": "评估"}})"),
                      false);
    EXPECT_EQ(failed.blocksView(), nullptr);
    ASSERT_NE(failed.scenarioView(), nullptr);
    EXPECT_NE(failed.markdown(), nullptr);

    ChatBubble user(message(QStringLiteral("u1"), QStringLiteral("user"), QString(),
                            R"({"attachments": [{"name": "报告.pdf", "localPath": "/nowhere/r.pdf"}]})"),
                    false);
    EXPECT_EQ(user.plainText(), nullptr);
    ASSERT_EQ(user.partViews().size(), 1);
    EXPECT_EQ(static_cast<FilePartWidget*>(user.partViews()[0])->card(), FilePartWidget::Card::missing);
}

TEST_F(Bubbles, ANewThemeBuildsTheBubbleAgain) {
    ChatBubble bubble(message(QStringLiteral("u"), QStringLiteral("user"), QStringLiteral("你好")), false);
    framework::testing::render(&bubble, QSize(400, 0));
    framework::applyTheme(framework::theme(framework::Brightness::Dark));
    QApplication::processEvents();
    EXPECT_EQ(bubble.builds(), 2);
    EXPECT_EQ(bubble.plainText()->palette().color(QPalette::WindowText),
              framework::currentTheme().colorScheme.onPrimary);
    framework::applyTheme(framework::theme(framework::Brightness::Light));
    QApplication::processEvents();
    EXPECT_EQ(bubble.builds(), 3);
}

TEST_F(Bubbles, ColumnRebuildsOnlyWhatChanged) {
    QList<ChatMessage> messages;
    for (int i = 0; i < 6; ++i) {
        messages << message(QStringLiteral("m%1").arg(i), i % 2 ? QStringLiteral("assistant") : QStringLiteral("user"),
                            QStringLiteral("第 %1 条").arg(i));
    }
    messages.last().isStreaming = true;
    ChatMessageColumn column;
    column.setMessages(messages);
    QList<ChatBubble*> before;
    for (qsizetype i = 0; i < column.count(); ++i) {
        before << column.bubbleAt(i);
    }
    messages.last().content += QStringLiteral("，续写 **加粗**");
    column.setMessages(messages);
    for (qsizetype i = 0; i < column.count(); ++i) {
        EXPECT_EQ(column.bubbleAt(i), before[i]);
        EXPECT_EQ(column.bubbleAt(i)->builds(), 1) << "no bubble was built again, the streamed one updated in place";
    }
    EXPECT_EQ(column.bubbleAt(5)->markdown()->text(), messages.last().content);
    messages.removeAt(2);
    column.setMessages(messages);
    EXPECT_EQ(column.count(), 5);
    EXPECT_EQ(column.bubbleAt(2), before[3]);
}

// The typing indicator's two chips.
QWidget* statChips() {
    const auto& colors = framework::currentTheme().colorScheme;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StatChip(QStringLiteral("12s"), colors.primary));
    layout->addWidget(new StatChip(QStringLiteral("↑1.2k ↓350"), colors.secondary));
    layout->addStretch(1);
    return row;
}

// One rich conversation in both themes: attachments, reasoning, citations, output blocks, the
// built-in result panel, a tool timeline and the to-do card.
TEST_F(Bubbles, RichConversationScreenshots) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = dir.path() + QStringLiteral("/睡眠曲线.png");
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(chat_test::pngBytes(480, 240, QColor(0x90, 0xCA, 0xF9)));
    }
    const QString report = dir.path() + QStringLiteral("/访谈记录.docx");
    QFile(report).open(QIODevice::WriteOnly);
    const QString root = QDir(dir.path()).canonicalPath();
    chatViewServices().localAccess = [root](const QString& canonical) { return canonical.startsWith(root + u'/'); };

    QList<ChatMessage> conversation;
    conversation << message(
        QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("raw"),
        QStringLiteral(R"({"careKivoInput": {"displayContent": "请分析这位受试者上周的睡眠，并整理访谈要点。",
             "attachments": [{"name": "睡眠曲线.png", "mimeType": "image/png", "localPath": "%1", "size": 48213,
                              "status": "available"},
                             {"name": "访谈记录.docx", "localPath": "%2", "size": 1536000, "compressed": true,
                              "originalSize": 4000000, "compressedSize": 1536000},
                             {"name": "旧问卷.pdf", "localPath": "/gone/q.pdf", "status": "expired"}]}})")
            .arg(image, report)
            .toUtf8()
            .constData());
    ChatMessage answer = message(
        QStringLiteral("a1"), QStringLiteral("assistant"),
        QStringLiteral("## 睡眠概况\n\n上周平均睡眠 **6.1 小时**[^1]，较前一周减少 0.8 小时；夜间静息心率升高到 78[^2]。\n\n"
                       "- 入睡时间推迟约 40 分钟\n- 周末补觉明显\n\n## 数据来源\n"
                       "[^1]: `workspace://data/sleep.csv` | L3-7 | 平均 6.1 小时\n"
                       "[^2]: `workspace://data/hr.csv` | L5 | 静息心率 78\n"));
    answer.reasoningContent = QString(1400, u'想');
    conversation << answer;
    conversation << message(
        QStringLiteral("a2"), QStringLiteral("assistant"), QStringLiteral("{}"),
        R"j({"structuredOutput": {"status": "completed", "renderPolicy": "hide_raw_json", "envelope": {"blocks": [
            {"type": "table", "columns": ["日期", "睡眠(小时)", "心率"], "rows": [{"日期": "周一", "睡眠(小时)": 6.5, "心率": 72},
                                                                   {"日期": "周二", "睡眠(小时)": 5.8, "心率": 79}]},
            {"type": "tag", "items": ["压力来源", "咖啡因摄入", "作息规律"]},
            {"type": "field", "key": "risk", "label": "风险等级", "value": "中"},
            {"type": "citation", "content": "受试者自述**工作压力大**。", "sourceRefs": ["访谈记录.docx#p3"]},
            {"type": "chart", "series": [6.5, 5.8]}]}}})j");
    conversation << message(QStringLiteral("a3"), QStringLiteral("assistant"), QStringLiteral("结果未通过校验。"),
                            R"({"structuredOutput": {"status": "validation_failed", "eventName": "随访评估",
                                "errors": ["$.score 必须是数字"], "parsedData": {"score": "高"}}})");
    ChatMessage thinking = message(QStringLiteral("a4"), QStringLiteral("assistant"), QString());
    thinking.isThinking = true;
    thinking.reasoningContent = QStringLiteral("正在比较两周的入睡时间……");
    conversation << thinking;

    framework::Observable<QList<ToolCallRecord>> history;
    ToolCallRecord read;
    read.id = QStringLiteral("c1");
    read.toolName = QStringLiteral("read_file");
    read.input = framework::parseJson(R"({"filePath": "workspace://data/sleep.csv"})");
    read.isSuccess = true;
    ToolCallRecord grep;
    grep.id = QStringLiteral("c2");
    grep.toolName = QStringLiteral("grep");
    grep.input = framework::parseJson(R"({"pattern": "心率", "path": "data"})");
    grep.isSuccess = false;
    history.set({read, grep});
    ChatMessage t1 = message(QStringLiteral("t1"), QStringLiteral("tool"),
                             QStringLiteral("<file path=\"data/sleep.csv\" lines=\"30\" shown=\"30\">\n1| 日期,小时"));
    t1.toolCallId = QStringLiteral("c1");
    ChatMessage t2 = message(QStringLiteral("t2"), QStringLiteral("tool"), QStringLiteral("Tool grep failed: bad regex"));
    t2.toolCallId = QStringLiteral("c2");
    ChatMessage t3 = message(QStringLiteral("t3"), QStringLiteral("tool"), QStringLiteral("✅ File written: workspace://artifacts/睡眠报告.md"));

    TodoListStore todos;
    TodoListStore::NewItem first;
    first.order = 1;
    first.dueAt = parseTodoTime(QStringLiteral("2026-03-05T09:05:00"));
    first.priority = QStringLiteral("high");
    todos.addDetailedItem(QStringLiteral("预约下周随访"), first);
    TodoListStore::NewItem second;
    second.order = 2;
    second.description = QStringLiteral("整理睡眠日记，标注周末补觉");
    const TodoItem done = todos.addDetailedItem(QStringLiteral("整理睡眠日记"), second);
    TodoItem::Changes tick;
    tick.completed = true;
    tick.status = QStringLiteral("confirmed");
    todos.updateItemDetails(done.id, tick);

    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, framework::currentTheme().colorScheme.surface);
        page.setPalette(palette);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* column = new ChatMessageColumn;
        column->setMessages(conversation.mid(0, 3));
        layout->addWidget(column);
        auto* rest = new QWidget;
        auto* restLayout = new QVBoxLayout(rest);
        restLayout->setContentsMargins(16, 0, 16, 16);
        restLayout->setSpacing(16);
        restLayout->addWidget(new ToolMessageTimelineCard({t1, t2, t3}, history));
        for (const ChatMessage& m : conversation.mid(3)) {
            restLayout->addWidget(new ChatBubble(m, m.id == u"a4"));
        }
        restLayout->addWidget(new TodoListCard(todos));
        restLayout->addWidget(statChips());
        layout->addWidget(rest);
        page.resize(760, 400);
        page.show();
        QApplication::processEvents();
        page.resize(760, page.sizeHint().height());
        QApplication::processEvents();
        const QString name = brightness == framework::Brightness::Light ? QStringLiteral("chat_bubbles_light")
                                                                        : QStringLiteral("chat_bubbles_dark");
        const QString path = test::saveScreenshot(page, name);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(test::textsWithoutGlyphs(&page).isEmpty()) << test::textsWithoutGlyphs(&page).join(u' ').toStdString();
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
