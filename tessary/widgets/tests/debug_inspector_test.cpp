#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/font_coverage.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/resource_observability_store.h"
#include "tessary/widgets/debug/debug_info_dialog.h"
#include "tessary/widgets/debug/shared/debug_shared_widgets.h"
#include "tessary/widgets/debug/shared/debug_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

QStringList labelTexts(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

bool shows(const QWidget* root, const QString& text) {
    return labelTexts(root).contains(text);
}

class Inspector : public ::testing::Test {
protected:
    void SetUp() override { framework::Application::on(QStringLiteral("toast"), toastListener_); }
    void TearDown() override { framework::Application::off(QStringLiteral("toast"), toastListener_); }

    ChatMessage message(const QString& id, const QString& role, const QString& content) {
        ChatMessage m;
        m.id = id;
        m.role = role;
        m.content = content;
        m.timestamp = QDateTime(QDate(2026, 1, 2), QTime(9, 5, 3));
        return m;
    }
    void addToolCalls(int count) {
        for (int i = 1; i <= count; ++i) {
            ToolCallRecord record;
            record.id = QStringLiteral("r%1").arg(i);
            record.toolName = QStringLiteral("read_file");
            record.input = Json{{"path", QStringLiteral("f%1.md").arg(i).toStdString()}};
            record.output = QStringLiteral("ok");
            record.isSuccess = i % 4 != 0;
            record.timestamp = QDateTime(QDate(2026, 1, 2), QTime(10, 0, i));
            chat.chatStore().addToolCallRecord(record);
        }
    }
    AgenticAgent agentWithTools(int tools) {
        AgenticAgent agent;
        agent.id = QStringLiteral("analyst");
        agent.name = QStringLiteral("数据分析");
        agent.description = QStringLiteral("分析研究数据");
        for (int i = 1; i <= tools; ++i) {
            agent.tools << QStringLiteral("tool_%1").arg(i);
        }
        return agent;
    }

    ToolManager tools{framework::Clock::system()};
    MessageStore chat{tools, {}, framework::Clock::system()};
    AgentExecutionStore execution{framework::Clock::system()};
    QStringList toasts_;
    framework::EventListener toastListener_ = [this](const QVariant& text) { toasts_ << text.toString(); };
};

TEST(DebugFormatting, TimesRolesJsonAndReasoning) {
    EXPECT_EQ(debugFormatTimestamp(QDateTime(QDate(2026, 1, 1), QTime(9, 5, 3))), QStringLiteral("09:05:03"));
    EXPECT_EQ(debugFormatTimestamp(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59))), QStringLiteral("23:59:59"));
    EXPECT_EQ(debugGetRoleColor(QStringLiteral("Assistant")), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(debugGetRoleColor(QStringLiteral("user")), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(debugGetRoleColor(QStringLiteral("function")), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(debugFormatJson(Json("{\"a\":1,\"b\":[2]}")), QStringLiteral("{\n  \"a\": 1,\n  \"b\": [\n    2\n  ]\n}"));
    EXPECT_EQ(debugFormatJson(Json("abc")), QStringLiteral("abc"));
    EXPECT_EQ(debugFormatJson(Json(5)), QStringLiteral("5"));
    const QString exact(500, u'想');
    EXPECT_EQ(debugReasoningExcerpt(exact), exact);
    const QString longer(501, u'想');
    EXPECT_EQ(debugReasoningExcerpt(longer), QString(500, u'想') + QStringLiteral("...\n\n(内容已截断)"));
    EXPECT_EQ(debugRoleBadgeText(3, QStringLiteral("assistant")), QStringLiteral("#3 ASSISTANT"));
    const auto& colors = framework::currentTheme().colorScheme;
    std::unique_ptr<QWidget> row(buildDebugKeyValueRow(colors, QString(), QStringLiteral("值")));
    EXPECT_EQ(labelTexts(row.get()), QStringList{QStringLiteral("值")});
}

TEST_F(Inspector, CompactCardShowsReasoningOnlyWhenAsked) {
    const auto& colors = framework::currentTheme().colorScheme;
    ChatMessage m = message(QStringLiteral("m1"), QStringLiteral("user"), QString());
    m.reasoningContent = QString(501, u'x');
    m.toolCalls = QList<Json>{};
    std::unique_ptr<QWidget> compact(buildDebugMessageCard(colors, 1, m, false));
    EXPECT_EQ(compact->findChild<QLabel*>(QStringLiteral("reasoning")), nullptr);
    EXPECT_TRUE(shows(compact.get(), QStringLiteral("(空内容)")));
    EXPECT_FALSE(labelTexts(compact.get()).join(u'|').contains(QStringLiteral("Tool Call")));
    std::unique_ptr<QWidget> withReasoning(buildDebugMessageCard(colors, 1, m, true));
    EXPECT_TRUE(shows(withReasoning.get(), QStringLiteral("Thinking (501 字符)")));
    std::unique_ptr<QWidget> full(buildDebugFullMessageCard(colors, m, 1));
    EXPECT_EQ(full->findChild<QLabel*>(QStringLiteral("reasoning"))->text(), QString(501, u'x'));
}

TEST_F(Inspector, EmptyConversationTabs) {
    DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
    QTabWidget* tabs = dialog.tabs();
    ASSERT_EQ(tabs->count(), 10);
    const QStringList expected{"系统提示词", "用户输入", "助手回复", "Tools 参数", "函数调用",
                               "Harness 安装", "智能体", "技能", "完整消息", "资源调用"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(tabs->tabText(i), expected[i]);
    }
    EXPECT_TRUE(shows(tabs->widget(1), QStringLiteral("暂无用户输入")));
    EXPECT_TRUE(shows(tabs->widget(2), QStringLiteral("暂无助手回复")));
    EXPECT_TRUE(shows(tabs->widget(3), QStringLiteral("暂无 Tools 参数记录")));
    EXPECT_TRUE(shows(tabs->widget(4), QStringLiteral("暂无函数调用记录")));
    EXPECT_TRUE(shows(tabs->widget(5), QStringLiteral("KivoStore 未注册，无法查看 Harness 安装状态")));
    EXPECT_TRUE(shows(tabs->widget(7), QStringLiteral("技能系统尚未初始化")));
    EXPECT_TRUE(shows(tabs->widget(8), QStringLiteral("暂无消息记录")));
    EXPECT_TRUE(shows(tabs->widget(9), QStringLiteral("ResourceObservabilityStore 未注册")));
    // No current model.
    EXPECT_TRUE(shows(tabs->widget(0), QStringLiteral("volcengine")));
    EXPECT_TRUE(shows(tabs->widget(0), QStringLiteral("default")));
    EXPECT_TRUE(shows(tabs->widget(0), QStringLiteral("unknown")));

    const Json data = gatherCurrentTurnData(&execution, chat, nullptr, QDateTime::currentDateTime());
    EXPECT_EQ(data["messages"]["total"], 0);
    EXPECT_TRUE(data["messages"]["all"].is_array() && data["messages"]["all"].empty());
    EXPECT_EQ(data["model"], (Json{{"provider", nullptr}, {"id", nullptr}, {"name", nullptr}}));
    EXPECT_TRUE(data["systemPrompt"]["extension"].is_null());

    DebugInfoDialog withoutSandbox(nullptr, chat, DebugSkillScope::kivo);
    EXPECT_TRUE(shows(withoutSandbox.tabs()->widget(0), QStringLiteral("AgentExecutionStore 不可用")));
    EXPECT_TRUE(shows(withoutSandbox.tabs()->widget(6), QStringLiteral("AgentExecutionStore 不可用，无法切换智能体")));
}

TEST_F(Inspector, AgentToolRowsAndLiveTabs) {
    for (int count : {20, 23}) {
        SCOPED_TRACE(count);
        AgenticAgent agent = agentWithTools(count);
        agent.id = QStringLiteral("a%1").arg(count);
        execution.agentRegistry().registerAgent(agent);
        execution.selectBuiltinAgent(agent.id);
        DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
        const QStringList texts = labelTexts(dialog.tabs()->widget(0));
        EXPECT_TRUE(texts.contains(QString::number(count)));
        EXPECT_EQ(texts.contains(QStringLiteral("... 还有 3 个工具")), count == 23);
    }
    DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
    chat.chatStore().addMessage(message(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("你好")));
    ChatMessage reply = message(QStringLiteral("a1"), QStringLiteral("assistant"), QStringLiteral("在的"));
    reply.reasoningContent = QStringLiteral("先打招呼");
    chat.chatStore().addMessage(reply);
    QApplication::processEvents();
    EXPECT_TRUE(shows(dialog.tabs()->widget(1), QStringLiteral("#1 USER")));
    EXPECT_TRUE(shows(dialog.tabs()->widget(2), QStringLiteral("Thinking (4 字符)")));
    EXPECT_TRUE(shows(dialog.tabs()->widget(8), QStringLiteral("#2 ASSISTANT")));
}

TEST_F(Inspector, ToolCallTabAndCopiedRecords) {
    for (int count : {10, 12}) {
        SCOPED_TRACE(count);
        chat.clearMessages();
        addToolCalls(count);
        const Json data = gatherCurrentTurnData(&execution, chat, nullptr, QDateTime::currentDateTime());
        EXPECT_EQ(data["toolCalls"]["total"], count);
        const Json& recent = data["toolCalls"]["recent"];
        ASSERT_EQ(recent.size(), 10u);
        EXPECT_EQ(recent[0]["input"]["path"], QStringLiteral("f%1.md").arg(count - 9).toStdString());
        EXPECT_EQ(recent[9]["input"]["path"], QStringLiteral("f%1.md").arg(count).toStdString());
        DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
        EXPECT_TRUE(shows(dialog.tabs()->widget(4), QString::number(count)));
    }
}

TEST_F(Inspector, CopiedTurnKeysInOrder) {
    execution.agentRegistry().registerAgent(agentWithTools(2));
    execution.selectBuiltinAgent(QStringLiteral("analyst"));
    execution.setSystemPromptExtension(QStringLiteral("扩展"));
    ChatMessage user = message(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("患者 A 的睡眠"));
    chat.chatStore().addMessage(user);
    ChatMessage reply = message(QStringLiteral("a1"), QStringLiteral("assistant"), QString());
    reply.toolCalls = QList<Json>{Json{{"id", "c1"}, {"type", "function"},
                                       {"function", {{"name", "read_file"}, {"arguments", "{\"path\":\"a\"}"}}}}};
    chat.chatStore().addMessage(reply);
    SentToolsRecord sent;
    sent.id = QStringLiteral("s1");
    sent.toolNames = {QStringLiteral("read_file"), QStringLiteral("grep")};
    sent.totalTools = 2;
    sent.timestamp = QDateTime(QDate(2026, 1, 2), QTime(8, 0));
    chat.chatStore().addSentToolsRecord(sent);
    addToolCalls(1);
    ProviderStore provider;
    Model model;
    model.id = QStringLiteral("glm-4");
    model.providerID = QStringLiteral("zhipu");
    model.name = QStringLiteral("GLM 4");
    provider.setCurrentModel(model);

    const Json data = gatherCurrentTurnData(&execution, chat, &provider, QDateTime(QDate(2026, 1, 2), QTime(12, 0)));
    auto keys = [](const Json& object) {
        QStringList out;
        for (auto it = object.begin(); it != object.end(); ++it) {
            out << QString::fromStdString(it.key());
        }
        return out;
    };
    EXPECT_EQ(keys(data), (QStringList{"timestamp", "agent", "scenario", "model", "systemPrompt", "messages", "toolCalls",
                                       "toolsSent"}));
    EXPECT_EQ(data["timestamp"], "2026-01-02T12:00:00.000");
    EXPECT_EQ(keys(data["agent"]), (QStringList{"id", "name", "tools"}));
    EXPECT_EQ(data["agent"]["tools"], (Json{"tool_1", "tool_2"}));
    EXPECT_EQ(keys(data["scenario"]), (QStringList{"id", "name", "version", "outputFormat"}));
    EXPECT_TRUE(data["scenario"]["id"].is_null());
    EXPECT_EQ(data["model"], (Json{{"provider", "zhipu"}, {"id", "glm-4"}, {"name", "GLM 4"}}));
    EXPECT_EQ(keys(data["systemPrompt"]), (QStringList{"main", "extension", "length"}));
    EXPECT_EQ(data["systemPrompt"]["extension"], "扩展");
    EXPECT_EQ(keys(data["messages"]), (QStringList{"total", "userCount", "assistantCount", "all"}));
    EXPECT_EQ(data["messages"]["userCount"], 1);
    EXPECT_EQ(data["messages"]["assistantCount"], 1);
    const Json& first = data["messages"]["all"][0];
    EXPECT_EQ(keys(first), (QStringList{"id", "role", "content", "timestamp", "hasReasoning", "reasoningContent",
                                        "toolCalls", "toolCallId"}));
    EXPECT_TRUE(first["toolCalls"].is_null());
    EXPECT_EQ(data["messages"]["all"][1]["toolCalls"][0]["function"]["name"], "read_file");
    EXPECT_EQ(keys(data["toolCalls"]["recent"][0]), (QStringList{"toolName", "input", "output", "error", "isSuccess", "timestamp"}));
    EXPECT_EQ(keys(data["toolsSent"][0]), (QStringList{"totalTools", "toolNames", "timestamp"}));

    DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
    test::runTask(dialog.copyCurrentTurnMessages(false));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("患者 A 的睡眠")));
    EXPECT_EQ(toasts_.last(), QStringLiteral("已复制当前话轮消息 (%1 字符)").arg(copied.size()));
}

TEST_F(Inspector, CopyFailureLeavesTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ToolCallRecord bad;
    bad.toolName = QStringLiteral("x");
    bad.input = Json{{"bytes", std::string("\xff\xfe")}};
    bad.timestamp = QDateTime::currentDateTime();
    chat.chatStore().addToolCallRecord(bad);
    DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
    test::runTask(dialog.copyCurrentTurnMessages(false));
    EXPECT_TRUE(toasts_.last().startsWith(QStringLiteral("复制失败: ")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(Inspector, OnlyAdministratorsOpenIt) {
    QWidget window;
    window.resize(800, 600);
    EXPECT_EQ(DebugInfoDialog::showDebugDialog(&window, &execution, chat, DebugSkillScope::all), nullptr);
    EXPECT_EQ(toasts_.last(), QStringLiteral("仅管理员可查看调试信息"));
}

TEST_F(Inspector, ResourceCallsListAndTree) {
    ResourceObservabilityStore store;
    {
        ResourceObservabilityView empty(store);
        EXPECT_TRUE(shows(&empty, QStringLiteral("暂无调用记录")));
        EXPECT_FALSE(shows(&empty, QStringLiteral("平均耗时")));
        EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("stat:总调用"))->text(), QStringLiteral("0"));
    }
    for (int i = 0; i < 25; ++i) {
        ResourceCallRecord call;
        call.resourceUrn = QStringLiteral("skill://s%1").arg(i);
        call.sessionId = QStringLiteral("session-1");
        call.agentId = i % 2 ? QStringLiteral("a") : QStringLiteral("b");
        call.duration = std::chrono::microseconds(i == 0 ? 1999 : 2000);
        call.success = i != 3;
        store.record(call);
    }
    ResourceObservabilityView view(store);
    EXPECT_EQ(view.findChildren<QLabel*>(QStringLiteral("callRow")).size(), 20);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("dimension:按会话")), nullptr);
    view.setTreeMode(true);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("node:session:session-1")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("node:agent:a")), nullptr);
    view.toggleNode(QStringLiteral("session:session-1"));
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("node:agent:a")), nullptr);
    view.setTreeMode(false);
    view.setTreeMode(true);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("node:agent:a")), nullptr);
    view.toggleNode(QStringLiteral("session:session-1"));
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("node:agent:a")), nullptr);
}

TEST_F(Inspector, TabScreenshots) {
    execution.agentRegistry().registerAgent(agentWithTools(23));
    execution.selectBuiltinAgent(QStringLiteral("analyst"));
    execution.setSystemPromptExtension(QStringLiteral("## Scenario Context\n睡眠评估"));
    chat.chatStore().addMessage(message(QStringLiteral("1767315903000_1"), QStringLiteral("user"), QStringLiteral("帮我看看本周睡眠数据")));
    ChatMessage reply = message(QStringLiteral("1767315904000_2"), QStringLiteral("assistant"), QStringLiteral("本周平均睡眠 7.2 小时。"));
    reply.reasoningContent = QStringLiteral("先读取睡眠表，再计算平均值。");
    reply.toolCalls = QList<Json>{Json{{"id", "c1"}, {"type", "function"},
                                       {"function", {{"name", "read_file"}, {"arguments", "{\"path\":\"睡眠.csv\"}"}}}}};
    chat.chatStore().addMessage(reply);
    SentToolsRecord sent;
    sent.toolNames = {QStringLiteral("read_file"), QStringLiteral("grep"), QStringLiteral("write_file")};
    sent.totalTools = 3;
    sent.timestamp = QDateTime(QDate(2026, 1, 2), QTime(9, 5, 3));
    chat.chatStore().addSentToolsRecord(sent);
    addToolCalls(4);
    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix = brightness == framework::Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        DebugInfoDialog dialog(&execution, chat, DebugSkillScope::all);
        dialog.resize(1000, 680);
        dialog.show();
        for (int tab : {0, 2, 3, 4, 6}) {
            dialog.tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            test::saveScreenshot(dialog, QStringLiteral("debug_inspector_tab%1").arg(tab + 1) + suffix);
        }
        EXPECT_TRUE(test::textsWithoutGlyphs(&dialog).isEmpty()) << test::textsWithoutGlyphs(&dialog).join(u' ').toStdString();
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
