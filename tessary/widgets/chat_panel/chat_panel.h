#pragma once

#include "framework/core/clock.h"
#include "framework/core/observable.h"
#include "models/research/user_session.h"
#include "tessary/core/eventbus/event_bus.h"
#include "tessary/core/session/models/session.h"
#include "tessary/widgets/core/chat_message_tools.h"
#include "tessary/widgets/debug/debug_skill_scope.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace qd::framework {
class AuthStore;
}

namespace qd::tessary {

class AgentExecutionStore;
class ChatEmptyState;
class ContextUsageBar;
class MessageStore;
class ProviderStore;
class ScenarioRuntimeController;
class SessionManager;
class TypingIndicator;

// The hint the error banner shows for a raw agent error (first matching rule).
QString chatErrorHint(const QString& raw);

// "上下文使用量：~1.0k / 200.0k tokens (0.5%)".
QString contextUsageTooltip(qint64 tokens, qint64 window);

// What the hosting page hands the chat pane besides the two stores.
struct ChatPanelOptions {
    // Null: the session manager of the active sandbox.
    std::shared_ptr<SessionManager> sessionManager;
    ScenarioRuntimeController* scenarioRuntimeController = nullptr;
    bool showHeader = true;
    QString emptyStateTitle;
    DebugSkillScope debugSkillScope = DebugSkillScope::all;
    // When set, the history lists these server sessions instead of the local ones.
    const framework::Observable<QList<models::UserSessionPtr>>* serverSessions = nullptr;
    std::function<void()> onReloadServerSessions;
    std::function<bool()> isServerSessionsLoading;
    std::function<QCoro::Task<>(models::UserSessionPtr)> onRestoreServerSession;
    std::function<void()> onChatCleared;
    // Drives the scroll debounce and the typing indicator's clock; the system clock when null.
    framework::Clock* clock = nullptr;
};

// The conversation view every agent page embeds: header (title, message count, 历史会话, 新建会话,
// 调试信息 for administrators, 清空对话), context bar, the message list (bubbles, tool timelines,
// the to-do card) that follows new content, the compaction banner and the error banner. It reads
// the stores and changes them only through their actions; the stores outlive it.
class ChatPanel : public QWidget {
    Q_OBJECT

public:
    // Raises framework::Error "ChatPanel: No SessionManager provided and no active sandbox exists"
    // without a session manager in the options or an active sandbox.
    ChatPanel(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore, ChatPanelOptions options,
              QWidget* parent = nullptr);
    ~ChatPanel() override;

    // Binds other stores (following turns back on).
    void setStores(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore);
    MessageStore& messageStore() const;
    const ChatPanelOptions& options() const { return options_; }
    std::shared_ptr<SessionManager> sessionManager() const { return resolveSessionManager(); }
    AgentExecutionStore* agentExecutionStore() const;

    // Turns following back on and scrolls to the end.
    void scrollToBottom();

    // The session commands of the header and the local slash commands.
    QCoro::Task<> showSessionHistory();
    QCoro::Task<> createNewSession();
    QCoro::Task<> confirmClearChat();
    QCoro::Task<> saveSession();
    // Saves the conversation first when `saveFirst` (the "/fork" command); the header's fork
    // copies the session as last saved.
    QCoro::Task<> forkSession(bool saveFirst = false);
    QCoro::Task<> compactContext();
    QCoro::Task<> switchToLocalSession(SessionPtr session);
    QCoro::Task<> switchToServerSession(models::UserSessionPtr session);
    // Answers true when no generation runs, else asks "确认切换会话".
    QCoro::Task<bool> confirmSwitchIfGenerating();
    void openDebugInspector();

    // The sessions the history lists: the manager's sessions of the signed-in account, not
    // archived, newest first.
    QList<SessionPtr> historySessions() const;
    // The server rows: those of another account than the signed-in one are left out.
    QList<models::UserSessionPtr> historyServerSessions() const;

    // State, for tests and the hosting page.
    QString headerTitle() const;
    QString messageCountText() const;
    bool showsDebugCommand() const;
    bool isClearEnabled() const;
    QString tokenBarTooltip() const;
    bool showsTokenBar() const;
    QColor tokenBarColor() const;
    double tokenBarRatio() const;
    std::optional<QString> errorMessage() const { return errorMessage_; }
    QString errorBannerText() const;
    void dismissError();
    bool isFollowing() const { return autoScrollEnabled_; }
    bool showsScrollButton() const;
    bool isScrollAnimating() const;
    // Ends a running scroll animation at its target at once.
    void finishScrollAnimation();
    QScrollArea* messageList() const { return scroll_; }
    const QList<ChatDisplayItem>& displayItems() const { return model_.items(); }
    // The widgets of the built entries, oldest first.
    QList<QWidget*> builtEntries() const;
    bool showsEmptyState() const;
    TypingIndicator* typingIndicator() const { return typing_; }
    ChatEmptyState* emptyState() const { return emptyState_; }
    qsizetype entryBuilds() const { return entryBuilds_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<SessionManager> resolveSessionManager() const;
    void bindStores();
    void onMessagesChanged();
    void refreshHeader();
    void refreshTokenBar();
    void refreshMessageArea();
    void applyItems(const ChatDisplayModel::Change& change);
    QWidget* buildEntry(const ChatDisplayItem& item, qsizetype index);
    void updateEntry(QWidget* entry, const ChatDisplayItem& item);
    QString keyOf(const ChatDisplayItem& item, qsizetype index) const;
    void buildEarlierEntries();
    void handleScrollChange();
    void handleRangeChange(int maximum);
    void scheduleScrollToBottom();
    void scrollToEnd();
    void placeFloating();
    void setError(std::optional<QString> message);
    void rebuildAll();
    QCoro::Task<bool> saveCurrentSessionBeforeSwitch();
    void buildHeader();
    void closeHistorySheet();

    QPointer<MessageStore> messageStore_;
    QPointer<AgentExecutionStore> agentExecutionStore_;
    ChatPanelOptions options_;
    framework::Clock& clock_;
    std::shared_ptr<ProviderStore> providerStore_;
    std::shared_ptr<framework::AuthStore> authStore_;
    ChatDisplayModel model_;
    qsizetype lastMessageCount_ = 0;
    qsizetype lastResponseLength_ = 0;
    qsizetype lastReasoningLength_ = 0;

    bool autoScrollEnabled_ = true;
    framework::TimerHandle scrollTimer_;
    QVariantAnimation* scrollAnimation_ = nullptr;
    std::optional<QString> errorMessage_;
    QString sessionTitle_ = QStringLiteral("对话");

    QWidget* header_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QWidget* debugButton_ = nullptr;
    QWidget* clearButton_ = nullptr;
    QWidget* clearButtonHolder_ = nullptr;
    ContextUsageBar* tokenBar_ = nullptr;
    QWidget* messageArea_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* listBody_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    ChatEmptyState* emptyState_ = nullptr;
    TypingIndicator* typing_ = nullptr;
    QWidget* typingCard_ = nullptr;
    QWidget* scrollButton_ = nullptr;
    QWidget* compactBar_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QWidget* errorBanner_ = nullptr;

    // Built entries by key; entries are built from `builtFrom_` to the end of the items.
    QHash<QString, QWidget*> entries_;
    QList<QString> entryOrder_;
    qsizetype builtFrom_ = 0;
    qsizetype entryBuilds_ = 0;
    QRgb theme_ = 0;

    std::vector<framework::Subscription> storeReactions_;
    std::vector<framework::Subscription> sessionReactions_;
    framework::Subscription authReaction_;
    QPointer<QWidget> historyOverlay_;
    BusSubscription errorSubscription_;
    BusSubscription startSubscription_;
};

}  // namespace qd::tessary
