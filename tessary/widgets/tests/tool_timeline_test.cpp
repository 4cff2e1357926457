#include "tessary/widgets/tool/tool_display_helpers.h"
#include "tessary/widgets/tool/tool_message_timeline_card.h"
#include "tessary/widgets/tool/tool_timeline_records.h"

#include "framework/core/json_parse.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

TEST(ToolDisplayHelpers, NamesIconsAndColours) {
    const auto& scheme = framework::currentTheme().colorScheme;
    EXPECT_EQ(ToolDisplayHelpers::displayName(QStringLiteral("search_and_replace")), QStringLiteral("Replace"));
    EXPECT_EQ(ToolDisplayHelpers::displayName(QStringLiteral("praxis_get_job")), QStringLiteral("查看整理进度"));
    for (const char* other : {"memory", "session_search", "search_replace"}) {
        const QString id = QString::fromLatin1(other);
        EXPECT_EQ(ToolDisplayHelpers::displayName(id), id);
        EXPECT_EQ(ToolDisplayHelpers::toolIcon(id), QStringLiteral("build_outlined"));
        EXPECT_FALSE(ToolDisplayHelpers::toolIconColor(id, scheme));
        EXPECT_EQ(ToolDisplayHelpers::argsDisplay(id, framework::parseJson(R"({"filePath": "a"})")), QString());
    }
    EXPECT_EQ(ToolDisplayHelpers::toolIconColor(QStringLiteral("multiedit"), scheme), QColor(0xFB, 0x8C, 0x00));
    EXPECT_NEAR(ToolDisplayHelpers::toolIconColor(QStringLiteral("bash"), scheme)->alphaF(), 0.85, 0.01);
    EXPECT_EQ(ToolDisplayHelpers::toolIconColor(QStringLiteral("task"), scheme), QColor(0x5C, 0x6B, 0xC0));
}

TEST(ToolDisplayHelpers, Shortening) {
    EXPECT_EQ(ToolDisplayHelpers::truncate(QString(5, u'a'), 5), QString(5, u'a'));
    EXPECT_EQ(ToolDisplayHelpers::truncate(QString(6, u'a'), 5), QString(5, u'a') + QStringLiteral("…"));
    const QString windows = QStringLiteral("C:\\") + QString(67, u'x');
    const QString cut = ToolDisplayHelpers::truncatePath(windows, 60);
    EXPECT_EQ(cut.size(), 60);
    EXPECT_EQ(cut, QStringLiteral("...") + QString(57, u'x'));
    EXPECT_EQ(ToolDisplayHelpers::truncatePath(QStringLiteral("a\\b\\c"), 60), QStringLiteral("a/b/c"));
    EXPECT_EQ(ToolDisplayHelpers::truncatePath(QString(), 60), QString());
}

// The catalogue's argument names, including the four the chat pane used to read wrongly.
TEST(ToolDisplayHelpers, ArgumentTexts) {
    const QString longPath = QStringLiteral("/w/") + QString(60, u'p');
    struct Case {
        const char* tool;
        QString args;
        QString shown;
    };
    for (const Case& c : {
             Case{"read_file", QStringLiteral(R"({"filePath": "workspace://a.md"})"), QStringLiteral("workspace://a.md")},
             Case{"search_and_replace", QStringLiteral(R"({"search": "foo", "replace": "bar"})"),
                  QStringLiteral("\"foo\"")},
             Case{"search_and_replace", QStringLiteral(R"({"search": "foo", "path": "src"})"),
                  QStringLiteral("\"foo\", src")},
             Case{"multiedit", QStringLiteral(R"({"edits": [{"filePath": "%1"}, {}, {}]})").arg(longPath),
                  QStringLiteral("...") + QString(37, u'p') + QStringLiteral(" +2")},
             Case{"multiedit", QStringLiteral(R"({"edits": [{"filePath": "a.md"}]})"), QStringLiteral("a.md")},
             Case{"multiedit", QStringLiteral(R"({"edits": [3]})"), QString()},
             Case{"grep", QStringLiteral(R"({"pattern": "%1", "path": "src"})").arg(QString(40, u'g')),
                  QStringLiteral("\"") + QString(30, u'g') + QStringLiteral("…\", src")},
             Case{"grep", QStringLiteral(R"({"pattern": "x", "path": ""})"), QStringLiteral("\"x\"")},
             Case{"git_diff", QStringLiteral(R"({"file": "src/main.cpp"})"), QStringLiteral("src/main.cpp")},
             Case{"git_commit", QStringLiteral(R"({"message": "fix"})"), QStringLiteral("\"fix\"")},
             Case{"question", QStringLiteral(R"({"question": "继续吗？"})"), QStringLiteral("\"继续吗？\"")},
             Case{"todowrite", QStringLiteral(R"({"operations": [{}, {}]})"), QStringLiteral("2 items")},
             Case{"todowrite", QStringLiteral(R"({"action": "add", "content": "写报告"})"),
                  QStringLiteral("add \"写报告\"")},
             Case{"todowrite", QStringLiteral(R"({"operations": "x"})"), QString()},
             Case{"task", QStringLiteral(R"({"subagent_type": "general", "prompt": ""})"), QStringLiteral("general › ")},
             Case{"task", QStringLiteral(R"({"prompt": "%1"})").arg(QString(60, u't')),
                  QString(55, u't') + QStringLiteral("…")},
             Case{"websearch", QStringLiteral(R"({"query": "睡眠"})"), QStringLiteral("\"睡眠\"")},
             Case{"bash", QStringLiteral(R"({"command": 42})"), QStringLiteral("42")},
             Case{"praxis_search_sources", QStringLiteral(R"({"query": "q"})"), QStringLiteral("“q”")},
             Case{"praxis_record_production_page", QStringLiteral(R"({"page": 2, "accepted": 3, "discovered": 9})"),
                  QStringLiteral("第 2 页 · 筛选 3/9 条")},
             Case{"praxis_record_production_page", QStringLiteral(R"({"page": "2", "accepted": 3, "discovered": 9})"),
                  QString()},
             Case{"todoread", QStringLiteral(R"({"format": "json"})"), QString()},
         }) {
        EXPECT_EQ(ToolDisplayHelpers::argsDisplay(QString::fromLatin1(c.tool), framework::parseJson(c.args.toStdString())),
                  c.shown)
            << c.tool << " " << c.args.toStdString();
    }
    EXPECT_EQ(ToolDisplayHelpers::argsDisplay(QStringLiteral("bash"), Json()), QString());
}

// Outputs as the catalogue's tools print them, and the loop's failure text.
TEST(ToolTimeline, InfersToolFromOutput) {
    struct Case {
        QString output;
        const char* tool;
    };
    for (const Case& c : {
             Case{QStringLiteral(R"({"draftId": "d", "status": "delivered"})"), "deliver_praxis_draft"},
             Case{QStringLiteral(R"({"acceptedCount": 1, "pageCount": 2})"), "praxis_record_production_page"},
             Case{QStringLiteral(R"({"providerId": "p", "items": []})"), "praxis_search_sources"},
             Case{QStringLiteral(R"({"sourceId": "s", "availability": "x"})"), "praxis_fetch_source"},
             Case{QStringLiteral(R"({"valid": true, "draftId": "d"})"), "praxis_validate_draft"},
             Case{QStringLiteral("Tool grep failed: boom"), "grep"},
             Case{QStringLiteral("  <file path=\"a.md\" lines=\"3\" shown=\"3\">"), "read_file"},
             Case{QStringLiteral("Image read successfully: workspace://a.png"), "read_file"},
             Case{QStringLiteral("Found 3 files matching pattern: *.md"), "glob"},
             Case{QStringLiteral("No files found matching pattern: *.md"), "glob"},
             Case{QStringLiteral("src/a.cpp:12\n  int x;"), "grep"},
             Case{QStringLiteral("No matches found for pattern: foo"), "grep"},
             Case{QStringLiteral("No matches found for pattern: \"foo\""), "search_and_replace"},
             Case{QStringLiteral("Found 2 files with matches:\n\na: 1 matches"), "search_and_replace"},
             Case{QStringLiteral("✅ File written: workspace://artifacts/a.md"), "write_file"},
             Case{QStringLiteral("✅ File edited: a.md"), "edit_file"},
             Case{QStringLiteral("✅ Multi-edit completed: 3 edits"), "multiedit"},
             Case{QStringLiteral("✅ Prepared: a.md"), "multiedit"},
             Case{QStringLiteral("No changes to commit. Working tree clean."), "git_commit"},
             Case{QStringLiteral("✅ Commit created:\nabc123 fix\n\nStaged files: 1"), "git_commit"},
             Case{QStringLiteral("diff --git a/x b/x"), "git_diff"},
             Case{QStringLiteral("No changes to display."), "git_diff"},
             Case{QStringLiteral("# Search Results: \"x\""), "websearch"},
             Case{QStringLiteral("WebSearch is not configured. An API key"), "websearch"},
             Case{QStringLiteral("# Fetched: https://e.org"), "webfetch"},
             Case{QStringLiteral("HTTP 404: Not Found\nhttps://e.org"), "webfetch"},
             Case{QStringLiteral("# Question\n\n继续？\n\n# Answer\n\n是"), "question"},
             Case{QStringLiteral("No todo items."), "todoread"},
             Case{QStringLiteral("{\n  \"item_count\": 2,\n  \"items\": []\n}"), "todoread"},
             Case{QStringLiteral("Added todo item:\n\n[ ] a"), "todowrite"},
             Case{QStringLiteral("Todo batch completed: 2 succeeded, 0 failed."), "todowrite"},
             Case{QStringLiteral("Cleared 3 completed todo items from the list"), "todowrite"},
             Case{QStringLiteral("<bash complete=\"true\">"), "bash"},
             Case{QStringLiteral("<subagent_result agent=\"general\">"), "task"},
             Case{QStringLiteral("{not json"), "tool"},
             Case{QStringLiteral("whatever"), "tool"},
         }) {
        EXPECT_EQ(ToolDisplayHelpers::inferToolName(c.output), QString::fromLatin1(c.tool)) << c.output.toStdString();
    }
}

TEST(ToolTimeline, Summaries) {
    struct Case {
        const char* tool;
        QString output;
        std::optional<QString> title;
        QString summary;
    };
    const QString longLine = QString(150, u'b');
    for (const Case& c : {
             Case{"read_file", QStringLiteral("<file path=\"docs/a/b.md\" lines=\"200\" shown=\"120\">\n1| x"), {},
                  QStringLiteral("Read 120 lines  ·  b.md")},
             Case{"read_file", QStringLiteral("<file path=\"docs/a/b.md\">"), {}, QStringLiteral("b.md")},
             Case{"read_file", QStringLiteral("✅  Image read successfully: a.png"), {},
                  QStringLiteral("Image read successfully: a.png")},
             Case{"bash", longLine, {}, QString(100, u'b') + QStringLiteral("…")},
             Case{"bash", QStringLiteral(R"({"a":1,"b":2,"c":3,"d":4,"e":5})"), {},
                  QStringLiteral("JSON object (5 keys: a, b, c, ...)")},
             Case{"bash", QStringLiteral("{}"), {}, QStringLiteral("JSON object")},
             Case{"bash", QStringLiteral("{oops"), {}, QStringLiteral("JSON object")},
             Case{"bash", QStringLiteral("[1,2]"), {}, QStringLiteral("JSON array (2 items)")},
             Case{"glob", QStringLiteral("Found 2 files matching pattern: *\nx\ny"), {},
                  QStringLiteral("Found 2 files matching pattern: *")},
             Case{"write_file", QStringLiteral("✅ File written: a.md (1KB)\n  Changes: +1"), {},
                  QStringLiteral("File written: a.md (1KB)")},
             Case{"git_commit", QStringLiteral("✅ Commit created:\nabc123 fix bug\n\nStaged files: a"), {},
                  QStringLiteral("abc123 fix bug")},
             Case{"git_diff", QStringLiteral("diff --git a b\n\n+x\n-y"), {}, QStringLiteral("3 lines")},
             Case{"skill", QStringLiteral("done"), {}, QString()},
             Case{"skill", QStringLiteral("{\"a\": 1}"), {}, QStringLiteral("JSON object (1 keys: a)")},
             Case{"praxis_get_job", QStringLiteral(R"({"stage": "compose", "status": "running"})"), {},
                  QStringLiteral("正在生成资料库草稿 · 执行中")},
             Case{"praxis_get_job", QStringLiteral(R"({"stage": "other", "status": "running"})"),
                  QStringLiteral(" 整理进度 "), QStringLiteral("整理进度")},
             Case{"praxis_record_production_page",
                  QStringLiteral(R"({"acceptedCount": 4, "pageCount": 2, "nextAction": "switchQuery"})"), {},
                  QStringLiteral("已筛选 2 页 · 已收录 4 条 · 需要调整检索词")},
             Case{"praxis_search_sources", QStringLiteral(R"({"providerId": "p", "items": []})"), {},
                  QStringLiteral("本页未找到匹配资料")},
             Case{"praxis_fetch_source", QStringLiteral(R"({"availability": "metadata_only"})"), {},
                  QStringLiteral("已冻结来源元数据")},
             Case{"deliver_praxis_draft",
                  QStringLiteral(R"({"status": "continue_required", "acceptedCount": 3, "targetAccepted": 10})"), {},
                  QStringLiteral("资料批次尚未完成 · 已收录 3/10 条，继续检索")},
             Case{"deliver_praxis_draft", QStringLiteral(R"({"status": "delivered", "draftId": "d"})"), {},
                  QStringLiteral("资料草稿校验通过，已在本地打开")},
             Case{"praxis_validate_draft", QStringLiteral("not json\nsecond"), {}, QStringLiteral("not json")},
             Case{"bash", QString(), {}, QString()},
         }) {
        EXPECT_EQ(toolResultSummary(c.output, QString::fromLatin1(c.tool), c.title), c.summary)
            << c.tool << " " << c.output.toStdString();
    }
}

ChatMessage toolMessage(const QString& id, const QString& content, std::optional<QString> callId = {},
                        const char* metadata = nullptr) {
    ChatMessage m;
    m.id = id;
    m.role = QStringLiteral("tool");
    m.content = content;
    m.toolCallId = callId;
    if (metadata) {
        m.metadata = framework::parseJson(metadata);
    }
    return m;
}

TEST(ToolTimeline, StepsFromRecordsMetadataAndInference) {
    ToolCallRecord first;
    first.id = QStringLiteral("c1");
    first.toolName = QStringLiteral("skill");
    first.input = framework::parseJson(R"({"name": "统计"})");
    first.isSuccess = true;
    ToolCallRecord duplicate = first;
    duplicate.toolName = QStringLiteral("bash");
    const ToolCallIndex index(QList<ToolCallRecord>{first, duplicate});
    const QList<ToolStepRecord> steps = resolveToolSteps(
        {toolMessage(QStringLiteral("m1"), QStringLiteral("ok"), QStringLiteral("c1")),
         toolMessage(QStringLiteral("m2"), QStringLiteral("x"), QStringLiteral("zz"), R"({"toolName": "glob", "error": true})"),
         toolMessage(QStringLiteral("m3"), QStringLiteral("✅ File written: a.md")),
         toolMessage(QStringLiteral("m4"), QStringLiteral("Tool grep failed: bad regex"))},
        index);
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0].toolName, QStringLiteral("skill")) << "the first record of an id wins";
    EXPECT_EQ(steps[0].skillName, QStringLiteral("统计"));
    EXPECT_TRUE(steps[0].isSuccess);
    EXPECT_EQ(steps[1].toolName, QStringLiteral("glob"));
    EXPECT_FALSE(steps[1].isSuccess);
    EXPECT_EQ(steps[2].toolName, QStringLiteral("write_file"));
    EXPECT_TRUE(steps[2].isSuccess);
    EXPECT_EQ(steps[3].toolName, QStringLiteral("grep"));
    EXPECT_FALSE(steps[3].isSuccess);
}

class TimelineCard : public framework::testing::WidgetTest {};

TEST_F(TimelineCard, HeaderCountsAndLateRecords) {
    framework::Observable<QList<ToolCallRecord>> history;
    ToolMessageTimelineCard card({toolMessage(QStringLiteral("m1"), QStringLiteral("done"), QStringLiteral("c1")),
                                  toolMessage(QStringLiteral("m2"), QStringLiteral("Tool bash failed: x")),
                                  toolMessage(QStringLiteral("m3"), QStringLiteral("ok"))},
                                 history);
    EXPECT_TRUE(card.isExpanded());
    EXPECT_EQ(card.countChipText(), QStringLiteral("3 个步骤 · 1 项需调整"));
    EXPECT_EQ(card.records()[0].toolName, QStringLiteral("tool"));
    ToolCallRecord record;
    record.id = QStringLiteral("c1");
    record.toolName = QStringLiteral("task");
    record.input = framework::parseJson(R"({"subagent_type": "general", "prompt": "看看"})");
    record.isSuccess = true;
    history.set({record});
    EXPECT_EQ(card.records()[0].toolName, QStringLiteral("task")) << "a record that arrives later is taken up";
    EXPECT_EQ(card.records()[0].argsDisplay, QStringLiteral("general › 看看"));
    EXPECT_EQ(ToolMessageTimelineCard::countChipText(3, 0), QStringLiteral("3 个步骤"));

    framework::testing::render(&card, QSize(480, 0));
    QWidget* header = card.findChild<QWidget*>(QStringLiteral("timelineHeader"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(card.isExpanded());
    EXPECT_EQ(card.headerText(), QStringLiteral("展开执行步骤"));
    card.setExpanded(true);
    card.toggleStepDetails(QStringLiteral("m1"));
    const auto details = card.findChildren<QLabel*>(QStringLiteral("stepDetails"));
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details[0]->text().startsWith(QStringLiteral("调用参数\n{\n  \"subagent_type\": \"general\"")));
    EXPECT_TRUE(details[0]->text().endsWith(QStringLiteral("\n\n返回内容\ndone")));
}

}  // namespace
}  // namespace qd::tessary
