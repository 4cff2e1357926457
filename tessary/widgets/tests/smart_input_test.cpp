#include "tessary/tests/turn/turn_test_support.h"

#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/widgets/input/agent_selector_sheet.h"
#include "tessary/widgets/input/input_chips.h"
#include "tessary/widgets/input/input_overlays.h"
#include "tessary/widgets/input/model_selector_dialog.h"
#include "tessary/widgets/input/smart_input_area.h"
#include "tessary/widgets/input/token_count_widget.h"
#include "tessary/widgets/tests/chat_test_support.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace qd::tessary {
namespace {

using turntest::TurnFixture;

SkillInfo skill(const char* name, const char* description = "") {
    SkillInfo info;
    info.name = QString::fromUtf8(name);
    info.description = QString::fromUtf8(description);
    return info;
}

WorkspaceFile file(const char* name) {
    WorkspaceFile f;
    f.name = QString::fromUtf8(name);
    f.path = QStringLiteral("/workspace/") + f.name;
    return f;
}

AgenticAgent primary(const char* id, const char* name, const char* color = nullptr) {
    AgenticAgent agent;
    agent.id = QString::fromUtf8(id);
    agent.name = QString::fromUtf8(name);
    agent.description = QStringLiteral("负责") + agent.name + QStringLiteral("相关的任务");
    agent.mode = AgentMode::primary;
    if (color) {
        agent.color = QString::fromUtf8(color);
    }
    return agent;
}

// The composer over a real message store and provider store; turns run against a scripted
// loopback model.
class Composer : public TurnFixture {
protected:
    void SetUp() override {
        framework::applyTheme(framework::theme(framework::Brightness::Light));
        TurnFixture::SetUp();
        framework::Locator::instance().registerSingleton<ProviderStore>(store);
        framework::Locator::instance().registerSingleton<ProviderManager>(manager);
    }
    void TearDown() override {
        area.reset();
        window.reset();
        framework::Locator::instance().unregister<ProviderManager>();
        framework::Locator::instance().unregister<ProviderStore>();
        TurnFixture::TearDown();
    }
    SmartInputArea& makeArea(int width = 640, AgentExecutionStore* agentStore = nullptr) {
        area.reset();
        window = std::make_unique<QWidget>();
        window->resize(width + 40, 460);
        area = std::make_unique<SmartInputArea>(*chat, agentStore, *store,
                                                [this](ComposedMessage message) { sent.append(message); }, nullptr,
                                                false, window.get());
        area->setSkillSource([] {
            return QList<SkillInfo>{skill("report-writer", "写研究报告"), skill("sleep_stats", "睡眠数据统计"),
                                    skill("skeptic")};
        });
        area->setFileSource([] {
            return QList<WorkspaceFile>{file("sketch.png"), file("notes.md"), file("risk_model.py"), file("README")};
        });
        area->setGeometry(20, 300, width, area->sizeHint().height());
        window->show();
        settle();
        return *area;
    }
    // The composer at the window's foot at the height it asks for now, as a column layout would
    // place it once pills and pickers have grown it.
    void fitToWindowFoot() {
        settle();
        const int height = area->sizeHint().height();
        area->setGeometry(20, window->height() - height - 20, window->width() - 40, height);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    void type(const QString& text) {
        area->field()->setFocus();
        // QTest knows keys only for ASCII; other characters arrive as the text of an unnamed key, as
        // an input method would deliver them.
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(area->field(), ch.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(area->field(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(area->field(), &release);
        }
        settle();
    }
    void startSlowTurn() {
        QList<Json> chunks;
        for (int i = 0; i < 20; ++i) {
            chunks.append(test::LlmPeer::contentChunk(QStringLiteral("片段 ")));
        }
        chunks.append(test::LlmPeer::finishChunk());
        peer.reply(test::LlmPeer::chunkStream(chunks, 250));
        framework::detachTask(chat->sendMessage(QStringLiteral("慢慢回答")), QStringLiteral("turn"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return chat->isTyping().get(); }, 5000));
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<SmartInputArea> area;
    QList<ComposedMessage> sent;
};

TEST_F(Composer, TriggersAsTyped) {
    SmartInputArea& input = makeArea();
    struct Case {
        const char* name;
        QString typed;
        int caret;  // -1: where typing left it
        bool skills;
        bool files;
        bool commands;
        QStringList rows;
    };
    for (const Case& c : {
             Case{"@sk lists files containing sk", "@sk", -1, false, true, false, {"sketch.png", "risk_model.py"}},
             Case{"the colon switches to skills", "@skill:", -1, true, false, false,
                  {"report-writer", "sleep_stats", "skeptic"}},
             Case{"skill query", "@skill:sk", -1, true, false, false, {"skeptic"}},
             Case{"caret at 0 searches the whole text", "@skill:re", 0, true, false, false, {"report-writer"}},
             Case{"caret mid-trigger", "@skill:sleep", 10, true, false, false, {"sleep_stats"}},
             Case{"Chinese after @skill:", "@skill:报告", -1, false, false, false, {}},
             Case{"lone slash", "/", -1, false, false, true, {"clear", "save", "fork", "compact", "plan"}},
             Case{"/c", "/c", -1, false, false, true, {"clear", "compact"}},
             Case{"/clear now", "/clear now", -1, false, false, false, {}},
             Case{"leading space", " /clear", -1, false, false, false, {}},
         }) {
        input.field()->clear();
        type(c.typed);
        if (c.caret >= 0) {
            QTextCursor cursor = input.field()->textCursor();
            cursor.setPosition(c.caret);
            input.field()->setTextCursor(cursor);
            settle();
        }
        EXPECT_EQ(input.isSkillPickerShown(), c.skills) << c.name;
        EXPECT_EQ(input.isFilePickerShown(), c.files) << c.name;
        EXPECT_EQ(input.isCommandPaletteShown(), c.commands) << c.name;
        QStringList rows;
        for (const SkillInfo& s : input.skillSuggestions()) {
            rows << s.name;
        }
        for (const WorkspaceFile& f : input.fileSuggestions()) {
            rows << f.name;
        }
        for (const SlashCmd& command : input.commandSuggestions()) {
            rows << command.name;
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST_F(Composer, PicksBecomePillsAndReachTheSendHandler) {
    SmartInputArea& input = makeArea();
    type(QStringLiteral("总结 @skill:sle"));
    ASSERT_TRUE(input.isSkillPickerShown());
    input.skillPicker()->activate(0);
    settle();
    EXPECT_EQ(input.field()->toPlainText(), QStringLiteral("总结 "));
    EXPECT_EQ(input.field()->textCursor().position(), 3);
    EXPECT_FALSE(input.isSkillPickerShown());
    type(QStringLiteral("@note"));
    ASSERT_TRUE(input.isFilePickerShown());
    input.filePicker()->activate(0);
    settle();
    EXPECT_EQ(input.pills(), (QList<InputContext>{{"sleep_stats", "skill"}, {"notes.md", "file"}}));
    type(QStringLiteral("  "));
    QTest::keyClick(input.field(), Qt::Key_Return);
    settle();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].text, QStringLiteral("总结"));
    EXPECT_EQ(sent[0].skills, QStringList{"sleep_stats"});
    ASSERT_EQ(sent[0].attachments.size(), 1);
    EXPECT_EQ(sent[0].attachments[0]["localPath"], "/workspace/notes.md");
    EXPECT_TRUE(input.pills().isEmpty());
    EXPECT_TRUE(input.field()->toPlainText().isEmpty());

    type(QStringLiteral("/cl"));
    ASSERT_TRUE(input.isCommandPaletteShown());
    input.commandPalette()->activate(0);
    settle();
    EXPECT_EQ(input.field()->toPlainText(), QStringLiteral("/clear "));
    EXPECT_EQ(input.field()->textCursor().position(), 7);
}

TEST_F(Composer, LocalCommandsActInsteadOfSending) {
    SmartInputArea& input = makeArea();
    QStringList ran;
    input.setCommandHandler([&ran](const QString& name) {
        ran << name;
        return true;
    });
    for (const char* text : {"/clear", "/save ", "/fork", "/compact", "/plan", "/clear now"}) {
        input.field()->setPlainText(QString::fromUtf8(text));
        QTest::keyClick(input.field(), Qt::Key_Return);
        settle();
    }
    EXPECT_EQ(ran, (QStringList{"clear", "save", "fork", "compact"}));
    QStringList texts;
    for (const ComposedMessage& message : std::as_const(sent)) {
        texts << message.text;
    }
    EXPECT_EQ(texts, (QStringList{"/plan", "/clear now"}));
}

TEST_F(Composer, KeyTable) {
    SmartInputArea& input = makeArea();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString before;
        QString after;
        int sends;
    };
    for (const Case& c : {
             Case{"Enter sends trimmed", Qt::Key_Return, Qt::NoModifier, "  你好  ", "", 1},
             Case{"Enter on empty sends nothing", Qt::Key_Return, Qt::NoModifier, "   ", "   ", 0},
             Case{"Shift+Enter breaks the line", Qt::Key_Return, Qt::ShiftModifier, "a", "a\n", 0},
             Case{"keypad Enter is left to the field", Qt::Key_Enter, Qt::KeypadModifier, "a", "a\n", 0},
         }) {
        sent.clear();
        input.field()->setPlainText(c.before);
        input.field()->moveCursor(QTextCursor::End);
        input.field()->setFocus();
        QTest::keyClick(input.field(), c.key, c.modifiers);
        settle();
        EXPECT_EQ(input.field()->toPlainText(), c.after) << c.name;
        EXPECT_EQ(sent.size(), c.sends) << c.name;
    }
    if (!sent.isEmpty()) {
        EXPECT_EQ(sent[0].text, QStringLiteral("你好"));
    }

    startSlowTurn();
    sent.clear();
    input.field()->setPlainText(QStringLiteral("等一下"));
    input.field()->moveCursor(QTextCursor::End);
    QTest::keyClick(input.field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(input.field()->toPlainText(), QStringLiteral("等一下")) << "Enter while generating inserts nothing";
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(input.sendButton()->isBusy());
    input.sendButton()->press();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !chat->isTyping().get(); }, 3000)) << "the stop button stops";
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(Composer, ToolbarWidths) {
    AgentExecutionStore agents(framework::Clock::system());
    agents.agentRegistry().registerAgent(primary("analyst", "数据分析"));
    agents.agentRegistry().registerAgent(primary("writer", "报告撰写", "#4CAF50"));
    SmartInputArea& input = makeArea(399 + 24, &agents);
    EXPECT_EQ(input.toolbarWidth(), 399);
    EXPECT_TRUE(input.isCompact());
    EXPECT_FALSE(input.showsTokenCounter());
    EXPECT_TRUE(input.showsAgentChip());
    input.resize(400 + 24, input.height());
    settle();
    EXPECT_FALSE(input.isCompact());
    EXPECT_TRUE(input.showsTokenCounter());
}

TEST_F(Composer, DefaultModelComesFromAProviderWithAKey) {
    ProviderState state = store->state();
    Provider other;
    other.id = QStringLiteral("aaa-nokey");
    other.name = QStringLiteral("No key");
    Model unkeyed;
    unkeyed.id = QStringLiteral("a-model");
    unkeyed.providerID = other.id;
    unkeyed.name = QStringLiteral("A model");
    other.models.insert(unkeyed.id, unkeyed);
    state.addProviderWithModels(other.id, other);
    state.currentModel = std::nullopt;
    store->replaceState(state);
    ASSERT_FALSE(store->currentModel().get().has_value());
    SmartInputArea& input = makeArea();
    ASSERT_TRUE(store->currentModel().get().has_value());
    EXPECT_EQ(store->currentModel().get()->providerID, QStringLiteral("deepseek"));
    EXPECT_TRUE(input.showsModelChip());
    for (const Model& model : modelsWithKeys(*store)) {
        EXPECT_EQ(model.providerID, QStringLiteral("deepseek"));
    }

    QCoro::Task<> choosing = input.showModelSelector();
    settle();
    const QList<framework::ModalOverlay*> open = framework::ModalOverlay::openOver(window.get());
    ASSERT_EQ(open.size(), 1);
    auto* dialog = qobject_cast<ModelSelectorDialog*>(open.first()->dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->groupOrder(), QStringList{"deepseek"});
    const QString pick = dialog->rowModelIds().last();
    dialog->pressRow(pick);
    test::runTask(std::move(choosing));
    EXPECT_EQ(store->currentModel().get()->id, pick);
}

TEST_F(Composer, WithoutKeysThereIsNoModelAndTheChipIsAbsent) {
    ProviderState state = store->state();
    for (auto& [id, provider] : state.providers) {
        provider.key = std::nullopt;
    }
    state.currentModel = std::nullopt;
    store->replaceState(state);
    SmartInputArea& input = makeArea();
    EXPECT_FALSE(store->currentModel().get().has_value());
    EXPECT_FALSE(input.showsModelChip());
    test::runTask(input.showModelSelector());
    settle();
    const QList<framework::ModalOverlay*> open = framework::ModalOverlay::openOver(window.get());
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first()->dialog()->objectName(), QStringLiteral("no-api-key-dialog"));
    open.first()->dismiss();
}

TEST_F(Composer, AgentChipAndSheet) {
    AgentExecutionStore agents(framework::Clock::system());
    for (const AgenticAgent& agent : agents.agentRegistry().getPrimaryAgents()) {
        AgenticAgent hidden = agent;
        hidden.hidden = true;
        agents.agentRegistry().registerAgent(hidden);
    }
    agents.agentRegistry().registerAgent(primary("analyst", "数据分析"));
    {
        SmartInputArea& one = makeArea(640, &agents);
        EXPECT_FALSE(one.showsAgentChip()) << "one visible primary agent: no chip";
    }
    agents.agentRegistry().registerAgent(primary("writer", "报告撰写", "#4CAF50"));
    SmartInputArea& two = makeArea(640, &agents);
    EXPECT_TRUE(two.showsAgentChip());
    const QString general = agents.selectedBuiltinAgent().get()->name;
    EXPECT_EQ(AgentSelectorChip::labelFor(agents), general);

    AgentSelectorSheet sheet(agents, {});
    EXPECT_EQ(sheet.rowNames(), (QStringList{"数据分析", "报告撰写"}));
    sheet.pressAutoToggle();
    EXPECT_TRUE(agents.isAutoMode().get());
    EXPECT_TRUE(sheet.showsAutoNotice());
    EXPECT_EQ(AgentSelectorChip::labelFor(agents), general) << "auto mode without a pick names the selected agent";
    sheet.pressRow(1);
    EXPECT_EQ(agents.selectedBuiltinAgent().get()->id, QStringLiteral("writer"));
    EXPECT_TRUE(agents.isAutoMode().get()) << "selecting keeps auto mode";
    EXPECT_EQ(AgentSelectorChip::labelFor(agents), QStringLiteral("报告撰写"));
}

TEST_F(Composer, ScreensInBothThemes) {
    AgentExecutionStore agents(framework::Clock::system());
    agents.agentRegistry().registerAgent(primary("analyst", "数据分析"));
    agents.agentRegistry().registerAgent(primary("writer", "报告撰写", "#4CAF50"));
    agents.selectBuiltinAgent(QStringLiteral("writer"));
    chat->chatStore().addMessage(chat_test::chatMessage(QStringLiteral("u"), QStringLiteral("user"),
                                                        QString(2400, u'x')));
    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix = brightness == framework::Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        SmartInputArea& input = makeArea(640, &agents);
        window->setAutoFillBackground(true);
        type(QStringLiteral("请分析 @skill:"));
        input.selectSkill(skill("sleep_stats"));
        input.field()->clear();
        type(QStringLiteral("/"));
        fitToWindowFoot();
        test::saveScreenshot(*window, QStringLiteral("chat_input_commands") + suffix);
        EXPECT_TRUE(test::textsWithoutGlyphs(window.get()).isEmpty());
        input.field()->clear();
        type(QStringLiteral("看看 @"));
        fitToWindowFoot();
        for (const SuggestionOverlay* overlay : window->findChildren<SuggestionOverlay*>()) {
            if (overlay->isVisible()) {  // as tall as its rows ask, just above the field
                EXPECT_EQ(overlay->height(), overlay->sizeHint().height());
                EXPECT_LE(overlay->geometry().bottom(), input.field()->mapTo(window.get(), QPoint(0, 0)).y());
            }
        }
        test::saveScreenshot(*window, QStringLiteral("chat_input_files") + suffix);
        input.field()->clear();
        type(QStringLiteral("@skill:"));
        fitToWindowFoot();
        test::saveScreenshot(*window, QStringLiteral("chat_input_skills") + suffix);
        input.field()->clear();
        settle();

        window->resize(900, 640);
        QCoro::Task<> choosing = input.showModelSelector();
        settle();
        test::saveScreenshot(*window, QStringLiteral("chat_model_dialog") + suffix);
        for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(window.get())) {
            overlay->dismiss();
        }
        test::runTask(std::move(choosing));

        QCoro::Task<> sheet = showAgentSelectorSheet(window.get(), agents);
        settle();
        test::saveScreenshot(*window, QStringLiteral("chat_agent_sheet") + suffix);
        for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(window.get())) {
            overlay->dismiss();
        }
        test::runTask(std::move(sheet));
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
