#include "tessary/tests/turn/turn_test_support.h"

#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/eventbus/event_bus.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/widgets/chat_panel/chat_empty_state.h"
#include "tessary/widgets/chat_panel/chat_panel.h"
#include "tessary/widgets/chat_panel/chat_session_history.h"
#include "tessary/widgets/chat_panel/core_workspace_panel.h"
#include "tessary/widgets/tests/chat_test_support.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "testing/temp_home.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qd::tessary {
namespace {

using chat_test::chatMessage;
using turntest::TurnFixture;

// The chat pane over a real message store, session manager (on a temporary database) and
// provider store, with a scripted loopback model for turns that must be running.
class Pane : public TurnFixture {
protected:
    void SetUp() override {
        framework::applyTheme(framework::theme(framework::Brightness::Light));
        TurnFixture::SetUp();
        framework::Locator::instance().registerSingleton<ProviderStore>(store);
        sessions = std::make_shared<SessionManager>(QStringLiteral("sandbox_pane"), storage, clock, account);
        current = test::runTask(sessions->createSession(QStringLiteral("第一个会话")));
    }
    void TearDown() override {
        panel.reset();
        window.reset();
        framework::Locator::instance().unregister<ProviderStore>();
        TurnFixture::TearDown();
    }
    ChatPanel& makePanel(QSize size = QSize(720, 520)) {
        panel.reset();
        window = std::make_unique<QWidget>();
        window->resize(size);
        ChatPanelOptions options;
        options.sessionManager = sessions;
        options.emptyStateTitle = QStringLiteral("有什么可以帮你？");
        options.clock = &clock;
        options.onChatCleared = [this] { ++cleared; };
        panel = std::make_unique<ChatPanel>(*chat, nullptr, options, window.get());
        panel->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        settle();
        return *panel;
    }
    void add(const QString& id, const QString& role, const QString& content) {
        chat->chatStore().addMessage(chatMessage(id, role, content));
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    // Starts a turn whose answer streams slowly, and waits until it generates.
    void startSlowTurn() {
        QList<Json> chunks;
        for (int i = 0; i < 20; ++i) {
            chunks.append(test::LlmPeer::contentChunk(QStringLiteral("片段%1 ").arg(i)));
        }
        chunks.append(test::LlmPeer::finishChunk());
        peer.reply(test::LlmPeer::chunkStream(chunks, 250));
        framework::detachTask(chat->sendMessage(QStringLiteral("慢慢回答")), QStringLiteral("turn"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return chat->isTyping().get(); }, 5000));
    }
    // The open dialog whose card is named `name`, closed with `value`.
    bool answerDialog(const char* name, const QVariant& value) {
        if (!QTest::qWaitFor([&] {
                for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(window.get())) {
                    if (overlay->dialog()->objectName() == QLatin1StringView(name)) {
                        return true;
                    }
                }
                return false;
            }, 3000)) {
            return false;
        }
        for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(window.get())) {
            if (overlay->dialog()->objectName() == QLatin1StringView(name)) {
                overlay->close(value);
                settle();
                return true;
            }
        }
        return false;
    }

    test::TempHome home;
    test::FakeClock clock;
    SessionStorage storage{home.path() + QStringLiteral("/sessions.db")};
    SessionUserContext account{1, 7, 42};
    std::shared_ptr<SessionManager> sessions;
    SessionPtr current;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ChatPanel> panel;
    int cleared = 0;
    test::EventRecorder toasts{{QStringLiteral("toast")}};
};

TEST_F(Pane, HeaderAndContextBarFollowTheStores) {
    ChatPanel& pane = makePanel();
    EXPECT_EQ(pane.headerTitle(), QStringLiteral("第一个会话"));
    EXPECT_EQ(pane.messageCountText(), QStringLiteral("0 条消息"));
    EXPECT_FALSE(pane.isClearEnabled());
    EXPECT_FALSE(pane.showsTokenBar());
    EXPECT_TRUE(pane.showsEmptyState());
    EXPECT_FALSE(pane.showsDebugCommand()) << "no account store: not an administrator";

    store->setCurrentModel(std::nullopt);
    add(QStringLiteral("s"), QStringLiteral("system"), QString(4000, u'x'));
    settle();
    EXPECT_EQ(pane.messageCountText(), QStringLiteral("1 条消息")) << "hidden messages count too";
    EXPECT_TRUE(pane.showsEmptyState()) << "nothing renderable";
    EXPECT_EQ(pane.tokenBarTooltip(), QStringLiteral("上下文使用量：~1.0k / 200.0k tokens (0.5%)"));
    EXPECT_TRUE(pane.isClearEnabled());

    Model small;
    small.id = QStringLiteral("tiny");
    small.providerID = QStringLiteral("deepseek");
    small.limit.context = 1500;
    store->setCurrentModel(small);
    settle();
    EXPECT_NEAR(pane.tokenBarRatio(), 1000.0 / 1500.0, 1e-9);
    EXPECT_EQ(pane.tokenBarColor(), QColor(0xFB, 0x8C, 0x00)) << "0.67 is orange";
    small.limit.context = 1200;
    store->setCurrentModel(small);
    settle();
    EXPECT_EQ(pane.tokenBarColor(), framework::currentTheme().colorScheme.error) << "0.83 takes the error colour";
    small.limit.context = 500;
    store->setCurrentModel(small);
    settle();
    EXPECT_EQ(pane.tokenBarRatio(), 1.0);
    EXPECT_TRUE(pane.tokenBarTooltip().endsWith(u"(100.0%)"));
}

TEST_F(Pane, ErrorBannerComesWithErrorsAndGoesWithTheNextStart) {
    ChatPanel& pane = makePanel();
    AgentErrorEvent failure;
    failure.agentId = QStringLiteral("chat");
    failure.error = QStringLiteral("Failed to send message: Exception: 429 Too Many Requests");
    AgenticBus::instance().emitEvent(failure);
    settle();
    EXPECT_EQ(pane.errorBannerText(), QStringLiteral("请求过于频繁，请稍后重试"));
    AgentStartEvent start;
    start.agentId = QStringLiteral("chat");
    AgenticBus::instance().emitEvent(start);
    settle();
    EXPECT_EQ(pane.errorMessage(), std::nullopt);
    EXPECT_TRUE(pane.errorBannerText().isEmpty());

    failure.error = QStringLiteral("Failed to send message: Exception: 模型拒绝了请求");
    AgenticBus::instance().emitEvent(failure);
    settle();
    EXPECT_EQ(pane.errorBannerText(), QStringLiteral("模型拒绝了请求"));
    pane.dismissError();
    EXPECT_EQ(pane.errorMessage(), std::nullopt);
}

TEST_F(Pane, FollowsStreamingUntilTheUserScrollsAway) {
    for (int i = 0; i < 30; ++i) {
        add(QStringLiteral("m%1").arg(i), i % 2 ? QStringLiteral("assistant") : QStringLiteral("user"),
            QStringLiteral("第 %1 条消息，内容足够长以便占据一行以上的高度。").arg(i).repeated(3));
    }
    ChatPanel& pane = makePanel(QSize(600, 420));
    QScrollBar* bar = pane.messageList()->verticalScrollBar();
    clock.advance(60);
    settle();
    pane.finishScrollAnimation();
    settle();
    EXPECT_LE(bar->maximum() - bar->value(), 100) << "starts at the end";
    EXPECT_TRUE(pane.isFollowing());

    ChatMessage answer = chatMessage(QStringLiteral("a"), QStringLiteral("assistant"), QString());
    answer.isStreaming = true;
    chat->chatStore().addMessage(answer);
    for (int i = 0; i < 12; ++i) {
        chat->chatStore().appendToAssistantMessage(QStringLiteral("a"), QStringLiteral("新的一段流式文字，逐渐增长。\n\n"), {}, false);
        settle();
    }
    clock.advance(49);
    EXPECT_FALSE(pane.isScrollAnimating()) << "the 50 ms debounce has not run out";
    clock.advance(1);
    settle();
    EXPECT_TRUE(pane.isScrollAnimating());
    pane.finishScrollAnimation();
    settle();
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(bar->maximum() - 141);
    settle();
    EXPECT_FALSE(pane.isFollowing());
    EXPECT_TRUE(pane.showsScrollButton());
    for (int i = 0; i < 5; ++i) {
        chat->chatStore().appendToAssistantMessage(QStringLiteral("a"), QStringLiteral("更多文字。\n\n"), {}, false);
    }
    settle();
    clock.advance(100);
    EXPECT_FALSE(pane.isScrollAnimating()) << "not following: no scroll";

    pane.scrollToBottom();
    EXPECT_TRUE(pane.isFollowing());
    EXPECT_FALSE(pane.showsScrollButton());
    clock.advance(50);
    settle();
    EXPECT_TRUE(pane.isScrollAnimating());
    pane.finishScrollAnimation();
    settle();
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(bar->maximum() - 140);
    settle();
    EXPECT_TRUE(pane.isFollowing()) << "140 px from the end still follows";
}

// The typing indicator's token chip appears once either count of the turn is above zero and
// reads both counts with the arrows; before any usage report it stays away.
TEST_F(Pane, TypingIndicatorShowsTheTurnsTokensOnceReported) {
    makePanel();
    QList<Json> chunks;
    for (int i = 0; i < 4; ++i) {
        chunks.append(test::LlmPeer::contentChunk(QStringLiteral("先想一想%1 ").arg(i)));
    }
    chunks.append(test::LlmPeer::usageChunk(0, 1));
    for (int i = 0; i < 12; ++i) {
        chunks.append(test::LlmPeer::contentChunk(QStringLiteral("片段%1 ").arg(i)));
    }
    chunks.append(test::LlmPeer::usageChunk(15360, 999));
    for (int i = 0; i < 12; ++i) {
        chunks.append(test::LlmPeer::contentChunk(QStringLiteral("尾声%1 ").arg(i)));
    }
    chunks.append(test::LlmPeer::finishChunk());
    peer.reply(test::LlmPeer::chunkStream(chunks, 120));
    framework::detachTask(chat->sendMessage(QStringLiteral("慢慢回答")), QStringLiteral("turn"));
    TypingIndicator* indicator = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (indicator = panel->findChild<TypingIndicator*>()) != nullptr; }, 5000));
    EXPECT_EQ(indicator->tokenText(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator->tokenText().isEmpty(); }, 5000));
    EXPECT_EQ(indicator->tokenText(), QStringLiteral("↑0 ↓1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicator->tokenText() != QStringLiteral("↑0 ↓1"); }, 5000));
    EXPECT_EQ(indicator->tokenText(), QStringLiteral("↑15.4k ↓999"));
    EXPECT_TRUE(test::textsWithoutGlyphs(indicator).isEmpty()) << test::textsWithoutGlyphs(indicator).join(u' ').toStdString();
    chat->stopGeneration();
}

TEST_F(Pane, WithoutSessionManagerOrSandboxThePaneRefusesToStart) {
    ChatPanelOptions options;
    try {
        ChatPanel pane(*chat, nullptr, options);
        FAIL() << "no error";
    } catch (const framework::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ChatPanel: No SessionManager provided and no active sandbox exists"));
    }
}

TEST_F(Pane, HistoryListsOnlyThisAccountsLiveSessionsNewestFirst) {
    const SessionPtr older = current;
    clock.advance(60000);
    const SessionPtr newer = test::runTask(sessions->createSession(QStringLiteral("第二个会话")));
    auto archived = std::make_shared<Session>(Session::create(QStringLiteral("归档"), clock));
    archived->isArchived = true;
    archived->product = account.product;
    archived->twinId = account.twinId;
    archived->userId = account.userId;
    auto foreign = std::make_shared<Session>(Session::create(QStringLiteral("别人的会话"), clock));
    foreign->userId = 99;
    sessions->selectSession(archived);
    sessions->selectSession(foreign);
    sessions->selectSession(newer);
    ChatPanel& pane = makePanel();
    QStringList titles;
    for (const SessionPtr& session : pane.historySessions()) {
        titles << session->title;
    }
    EXPECT_EQ(titles, (QStringList{"第二个会话", "第一个会话"}));

    SessionHistorySheet sheet(pane, sessions);
    EXPECT_EQ(sheet.rowTitles(), titles);
    EXPECT_EQ(sheet.currentRow(), 0);
    EXPECT_TRUE(sheet.showsForkButton());
    Q_UNUSED(older);
}

TEST_F(Pane, SwitchingSavesTheConversationThenLoadsTheChosenOne) {
    add(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("第一个会话里的问题"));
    const SessionPtr first = current;
    ChatPanel& pane = makePanel();
    const SessionPtr second = test::runTask(sessions->createSession(QStringLiteral("第二个会话")));
    sessions->selectSession(first);
    test::runTask(pane.switchToLocalSession(second));
    EXPECT_EQ(sessions->currentSession().get(), second);
    EXPECT_TRUE(chat->messages().get().isEmpty());
    EXPECT_EQ(pane.headerTitle(), QStringLiteral("第二个会话"));
    const std::optional<Session> stored = test::runTask(storage.loadSession(first->id, account));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->messages.size(), 1) << "the conversation left was saved first";

    test::runTask(pane.switchToLocalSession(first));
    ASSERT_EQ(chat->messages().get().size(), 1);
    EXPECT_EQ(chat->messages().get().first().content, QStringLiteral("第一个会话里的问题"));
}

TEST_F(Pane, SwitchingWhileGeneratingAsksFirst) {
    ChatPanel& pane = makePanel();
    const SessionPtr first = current;
    const SessionPtr second = test::runTask(sessions->createSession(QStringLiteral("第二个会话")));
    sessions->selectSession(first);
    startSlowTurn();

    QCoro::Task<> cancelled = pane.switchToLocalSession(second);
    ASSERT_TRUE(answerDialog("confirm-switch", false));
    test::runTask(std::move(cancelled));
    EXPECT_EQ(sessions->currentSession().get(), first);
    EXPECT_TRUE(chat->isTyping().get()) << "取消 leaves the generation running";

    QCoro::Task<> confirmed = pane.switchToLocalSession(second);
    ASSERT_TRUE(answerDialog("confirm-switch", true));
    test::runTask(std::move(confirmed));
    EXPECT_FALSE(chat->isTyping().get());
    EXPECT_EQ(sessions->currentSession().get(), second);
    const std::optional<Session> stored = test::runTask(storage.loadSession(first->id, account));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->messages.isEmpty()) << "the interrupted conversation was saved";
}

TEST_F(Pane, AFailedSaveKeepsTheConversationAndSaysSo) {
    add(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("还没保存的问题"));
    ChatPanel& pane = makePanel();
    const SessionPtr second = test::runTask(sessions->createSession(QStringLiteral("第二个会话")));
    // The current session's id is stored under another account: the store refuses the save.
    auto clash = std::make_shared<Session>(Session::create(QStringLiteral("冲突"), clock));
    clash->userId = 99;
    test::runTask(storage.saveSession(clash));
    auto mine = std::make_shared<Session>(*clash);
    mine->userId = account.userId;
    mine->product = account.product;
    mine->twinId = account.twinId;
    sessions->selectSession(mine);

    test::runTask(pane.switchToLocalSession(second));
    EXPECT_EQ(sessions->currentSession().get(), mine);
    ASSERT_EQ(chat->messages().get().size(), 1);
    EXPECT_EQ(chat->messages().get().first().content, QStringLiteral("还没保存的问题"));
    ASSERT_EQ(toasts.count(QStringLiteral("toast")), 1);
    EXPECT_TRUE(toasts.arguments(QStringLiteral("toast")).first().toString().startsWith(u"保存当前会话失败: "));

    toasts.clear();
    test::runTask(pane.createNewSession());
    EXPECT_EQ(sessions->currentSession().get(), mine) << "no new session over an unsaved conversation";
    EXPECT_EQ(chat->messages().get().size(), 1);
}

TEST_F(Pane, NewSessionAndClearing) {
    add(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("问题"));
    ChatPanel& pane = makePanel();
    test::runTask(pane.createNewSession());
    EXPECT_NE(sessions->currentSession().get(), current);
    EXPECT_TRUE(chat->messages().get().isEmpty());
    EXPECT_EQ(toasts.arguments(QStringLiteral("toast")).value(0).toString(), QStringLiteral("新建会话成功"));
    EXPECT_TRUE(pane.headerTitle().startsWith(u"New Session - "));

    add(QStringLiteral("u2"), QStringLiteral("user"), QStringLiteral("再问"));
    QCoro::Task<> kept = pane.confirmClearChat();
    ASSERT_TRUE(answerDialog("confirm-clear", false));
    test::runTask(std::move(kept));
    EXPECT_EQ(chat->messages().get().size(), 1);
    EXPECT_EQ(cleared, 0);
    QCoro::Task<> clearing = pane.confirmClearChat();
    ASSERT_TRUE(answerDialog("confirm-clear", true));
    test::runTask(std::move(clearing));
    EXPECT_TRUE(chat->messages().get().isEmpty());
    EXPECT_EQ(cleared, 1);
}

TEST_F(Pane, ScreensInBothThemes) {
    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix = brightness == framework::Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        chat->clearMessages();
        ChatPanel& empty = makePanel(QSize(760, 560));
        window->setAutoFillBackground(true);
        settle();
        EXPECT_TRUE(empty.showsEmptyState());
        test::saveScreenshot(*window, QStringLiteral("chat_pane_empty") + suffix);

        add(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("帮我整理一下本周睡眠数据的趋势。"));
        add(QStringLiteral("t1"), QStringLiteral("tool"), QStringLiteral("Found 7 nights of data"));
        add(QStringLiteral("t2"), QStringLiteral("tool"), QStringLiteral("Todo List (2 items)"));
        add(QStringLiteral("a1"), QStringLiteral("assistant"),
            QStringLiteral("本周共记录 **7** 晚睡眠：\n\n- 平均时长 7.1 小时\n- 深睡占比略有上升"));
        AgentErrorEvent failure;
        failure.error = QStringLiteral("HTTP 503 Service Unavailable");
        AgenticBus::instance().emitEvent(failure);
        settle();
        EXPECT_FALSE(panel->showsEmptyState());
        test::saveScreenshot(*window, QStringLiteral("chat_pane") + suffix);
        EXPECT_TRUE(test::textsWithoutGlyphs(window.get()).isEmpty());

        QCoro::Task<> clearing = panel->confirmClearChat();
        settle();
        test::saveScreenshot(*window, QStringLiteral("chat_pane_clear_dialog") + suffix);
        ASSERT_TRUE(answerDialog("confirm-clear", false));
        test::runTask(std::move(clearing));

        QCoro::Task<> history = panel->showSessionHistory();
        settle();
        test::saveScreenshot(*window, QStringLiteral("chat_pane_history") + suffix);
        for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(window.get())) {
            overlay->dismiss();
        }
        test::runTask(std::move(history));
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
