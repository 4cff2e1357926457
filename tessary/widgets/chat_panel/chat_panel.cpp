#include "tessary/widgets/chat_panel/chat_panel.h"

#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/auth_store.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/compact/compact_service.h"
#include "tessary/core/sandbox/sandbox_manager.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/chat_store.h"
#include "tessary/stores/compact_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/todo_list_store.h"
#include "tessary/widgets/chat_bubble.h"
#include "tessary/widgets/chat_panel/chat_empty_state.h"
#include "tessary/widgets/chat_panel/chat_session_history.h"
#include "tessary/widgets/chat_panel/debug_inspector_hook.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/bottom_sheet.h"
#include "tessary/widgets/core/pane_views.h"
#include "tessary/widgets/input/token_count_widget.h"
#include "tessary/widgets/todo/todo_list_card.h"
#include "tessary/widgets/tool/tool_message_timeline_card.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>

namespace qd::tessary {

namespace {

constexpr int kFollowWithin = 140;
constexpr int kAnimateFrom = 100;
constexpr int kScrollDebounceMs = 50;
constexpr int kScrollAnimationMs = 300;
// Entries built at first and added per step while the user scrolls towards the start.
constexpr qsizetype kEntryBatch = 40;
constexpr int kEarlierWithin = 200;

QString errorText(const std::exception& error) {
    if (const auto* known = dynamic_cast<const framework::Error*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

QString chatErrorHint(const QString& raw) {
    if (raw.contains(u"401") || raw.contains(u"Invalid API Key")) {
        return QStringLiteral("API Key 无效或已过期，请检查模型配置");
    }
    if (raw.contains(u"403")) {
        return QStringLiteral("访问被拒绝，请检查权限配置");
    }
    if (raw.contains(u"429")) {
        return QStringLiteral("请求过于频繁，请稍后重试");
    }
    if (raw.contains(u"500") || raw.contains(u"502") || raw.contains(u"503")) {
        return QStringLiteral("服务暂时不可用，请稍后重试");
    }
    if (raw.contains(u"SocketException") || raw.contains(u"network")) {
        return QStringLiteral("网络连接失败，请检查网络");
    }
    if (raw.contains(u"Exception:")) {
        QString text = raw;
        const QString prefix = QStringLiteral("Failed to send message: Exception: ");
        const qsizetype at = text.indexOf(prefix);
        if (at >= 0) {
            text.remove(at, prefix.size());
        }
        return text.trimmed();
    }
    return raw;
}

QString contextUsageTooltip(qint64 tokens, qint64 window) {
    const double ratio = window > 0 ? std::clamp(double(tokens) / double(window), 0.0, 1.0) : 1.0;
    return QStringLiteral("上下文使用量：~") + fmtTokens(tokens) + QStringLiteral(" / ") + fmtTokens(window) +
           QStringLiteral(" tokens (") + QString::number(ratio * 100.0, 'f', 1) + QStringLiteral("%)");
}

ChatPanel::ChatPanel(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore, ChatPanelOptions options,
                     QWidget* parent)
    : QWidget(parent),
      messageStore_(&messageStore),
      agentExecutionStore_(agentExecutionStore),
      options_(std::move(options)),
      clock_(options_.clock ? *options_.clock : framework::Clock::system()) {
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    providerStore_ = registeredService<ProviderStore>();
    authStore_ = registeredService<framework::AuthStore>();
    if (const SessionPtr current = manager->currentSession().get()) {
        sessionTitle_ = current->title;
    }
    theme_ = kit::themeStamp();
    setObjectName(QStringLiteral("chat-panel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (options_.showHeader) {
        buildHeader();
        layout->addWidget(header_);
    }
    tokenBar_ = new ContextUsageBar;
    layout->addWidget(tokenBar_);

    messageArea_ = new QWidget;
    messageArea_->installEventFilter(this);
    auto* stack = new QVBoxLayout(messageArea_);
    stack->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("message-list"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    listBody_ = new QWidget;
    listBody_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(listBody_);
    listLayout_->setContentsMargins(16, 16, 16, 16);
    listLayout_->setSpacing(12);
    listLayout_->addStretch(1);
    scroll_->setWidget(listBody_);
    stack->addWidget(scroll_);
    emptyState_ = new ChatEmptyState(options_.emptyStateTitle, agentExecutionStore_);
    stack->addWidget(emptyState_);
    layout->addWidget(messageArea_, 1);

    scrollButton_ = new QWidget(messageArea_);
    {
        const framework::ColorScheme& colors = kit::scheme();
        const QColor fill = colors.primaryContainer.isValid() ? colors.primaryContainer : colors.primary;
        const QColor arrow = fill.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21);
        framework::BoxDecoration look;
        look.fill = fill;
        look.radii = framework::CornerRadii::all(18);
        look.shadows.append(framework::BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 2), 6, 0});
        auto* button = new kit::Clickable(kit::box(kit::icon(QStringLiteral("arrow_downward"), arrow, 18), look,
                                                   framework::EdgeInsets::all(9)),
                                          [this] { scrollToBottom(); });
        button->setObjectName(QStringLiteral("scroll-to-bottom"));
        auto* holderLayout = new QVBoxLayout(scrollButton_);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(button);
        scrollButton_->hide();
    }

    compactBar_ = new CompactStatusBar();
    layout->addWidget(compactBar_);
    errorHolder_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorHolder_);
    errorLayout->setContentsMargins(12, 0, 12, 8);
    errorHolder_->hide();
    layout->addWidget(errorHolder_);

    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { handleScrollChange(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { handleRangeChange(maximum); });
    scrollAnimation_ = new QVariantAnimation(this);
    scrollAnimation_->setDuration(kScrollAnimationMs);
    scrollAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(scrollAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { scroll_->verticalScrollBar()->setValue(value.toInt()); });
    connect(scrollAnimation_, &QVariantAnimation::finished, this, [this] { handleScrollChange(); });

    bindStores();
    errorSubscription_ = AgenticBus::instance().on<AgentErrorEvent>([self = QPointer<ChatPanel>(this)](const AgentErrorEvent& event) {
        if (self) {
            self->setError(event.error);
        }
    });
    startSubscription_ = AgenticBus::instance().on<AgentStartEvent>([self = QPointer<ChatPanel>(this)](const AgentStartEvent&) {
        if (self && self->errorMessage_) {
            self->setError(std::nullopt);
        }
    });
    if (!messageStore.messages().get().isEmpty()) {
        scrollTimer_ = clock_.callAfter(0, this, [this] { scheduleScrollToBottom(); });
    }
}

ChatPanel::~ChatPanel() = default;

MessageStore& ChatPanel::messageStore() const {
    return *messageStore_;
}

AgentExecutionStore* ChatPanel::agentExecutionStore() const {
    return agentExecutionStore_;
}

std::shared_ptr<SessionManager> ChatPanel::resolveSessionManager() const {
    if (options_.sessionManager) {
        return options_.sessionManager;
    }
    if (const auto sandboxes = registeredService<SandboxManager>()) {
        if (auto manager = sandboxes->activeSessionManager()) {
            return manager;
        }
    }
    throw framework::Error(QStringLiteral("ChatPanel: No SessionManager provided and no active sandbox exists"));
}

void ChatPanel::setStores(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore) {
    if (messageStore_ == &messageStore && agentExecutionStore_ == agentExecutionStore) {
        return;
    }
    messageStore_ = &messageStore;
    agentExecutionStore_ = agentExecutionStore;
    autoScrollEnabled_ = true;
    model_ = ChatDisplayModel();
    for (QWidget* entry : std::as_const(entries_)) {
        entry->deleteLater();
    }
    entries_.clear();
    entryOrder_.clear();
    builtFrom_ = 0;
    emptyState_->setStore(agentExecutionStore);
    bindStores();
}

void ChatPanel::bindStores() {
    storeReactions_.clear();
    sessionReactions_.clear();
    MessageStore& store = *messageStore_;
    lastMessageCount_ = store.messages().get().size();
    lastResponseLength_ = store.currentStreamingResponse().get().size();
    lastReasoningLength_ = store.currentStreamingReasoning().get().size();
    storeReactions_.push_back(framework::observe(store.messages(), this, [this] { onMessagesChanged(); }));
    storeReactions_.push_back(framework::observe(store.isTyping(), this, [this] { refreshMessageArea(); }));
    storeReactions_.push_back(framework::observe(store.currentStreamingResponse(), this, [this] {
        const qsizetype length = messageStore_->currentStreamingResponse().get().size();
        if (length != lastResponseLength_) {
            lastResponseLength_ = length;
            if (messageStore_->isTyping().get()) {
                scheduleScrollToBottom();
            }
        }
    }));
    storeReactions_.push_back(framework::observe(store.currentStreamingReasoning(), this, [this] {
        const qsizetype length = messageStore_->currentStreamingReasoning().get().size();
        if (length != lastReasoningLength_) {
            lastReasoningLength_ = length;
            if (messageStore_->isTyping().get()) {
                scheduleScrollToBottom();
            }
        }
    }));
    if (providerStore_) {
        storeReactions_.push_back(framework::observe(providerStore_->currentModel(), this, [this] { refreshTokenBar(); }));
    }
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    sessionReactions_.push_back(
        framework::observe({&manager->currentSession(), &manager->sessions()}, this, [this] { refreshHeader(); }));
    if (authStore_) {
        authReaction_ = framework::observe(authStore_->userType(), this, [this] { refreshHeader(); });
    }
    const ChatDisplayModel::Change change = model_.update(store.messages().get());
    applyItems(change);
    refreshHeader();
    refreshTokenBar();
    refreshMessageArea();
}

void ChatPanel::onMessagesChanged() {
    if (!messageStore_) {
        return;
    }
    const QList<ChatMessage>& messages = messageStore_->messages().get();
    const ChatDisplayModel::Change change = model_.update(messages);
    if (change.itemsRebuilt || !change.updatedItems.isEmpty()) {
        applyItems(change);
    }
    if (change.tokensChanged || messages.size() != lastMessageCount_) {
        refreshTokenBar();
    }
    if (messages.size() != lastMessageCount_) {
        const bool emptinessChanged = (messages.isEmpty()) != (lastMessageCount_ == 0);
        lastMessageCount_ = messages.size();
        refreshHeader();
        if (emptinessChanged) {
            refreshMessageArea();
        }
        scheduleScrollToBottom();
    }
    if (change.itemsRebuilt) {
        refreshMessageArea();
    }
}

QString ChatPanel::keyOf(const ChatDisplayItem& item, qsizetype index) const {
    const QList<ChatMessage>& messages = messageStore_->messages().get();
    switch (item.kind) {
    case ChatDisplayItem::Kind::toolGroup:
        return QStringLiteral("tool_group_") + messages[item.indices.first()].id;
    case ChatDisplayItem::Kind::todoGroup:
        return QStringLiteral("todo_group_") + QString::number(index);
    case ChatDisplayItem::Kind::single:
        break;
    }
    return messages[item.indices.first()].id + u'_' + QString::number(index);
}

QWidget* ChatPanel::buildEntry(const ChatDisplayItem& item, qsizetype) {
    ++entryBuilds_;
    const QList<ChatMessage>& messages = messageStore_->messages().get();
    switch (item.kind) {
    case ChatDisplayItem::Kind::toolGroup: {
        QList<ChatMessage> group;
        for (int index : item.indices) {
            group.append(messages[index]);
        }
        return new ToolMessageTimelineCard(group, *messageStore_);
    }
    case ChatDisplayItem::Kind::todoGroup: {
        const auto sandboxes = registeredService<SandboxManager>();
        const std::shared_ptr<TodoListStore> todos = sandboxes ? sandboxes->activeTodoListStore() : nullptr;
        if (todos) {
            auto* card = new TodoListCard(*todos);
            // The card refers to the store: the connection holds it while the card lives.
            connect(card, &QObject::destroyed, card, [todos] {});
            return card;
        }
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("todo-empty"));
        empty->setFixedHeight(0);
        return empty;
    }
    case ChatDisplayItem::Kind::single:
        break;
    }
    const ChatMessage& message = messages[item.indices.first()];
    return new ChatBubble(message, message.isStreaming, options_.scenarioRuntimeController);
}

void ChatPanel::updateEntry(QWidget* entry, const ChatDisplayItem& item) {
    const QList<ChatMessage>& messages = messageStore_->messages().get();
    if (auto* bubble = qobject_cast<ChatBubble*>(entry)) {
        const ChatMessage& message = messages[item.indices.first()];
        if (!ChatMessageColumn::sameMessage(bubble->message(), message)) {
            bubble->setMessage(message, message.isStreaming);
        }
    } else if (auto* card = qobject_cast<ToolMessageTimelineCard*>(entry)) {
        QList<ChatMessage> group;
        for (int index : item.indices) {
            group.append(messages[index]);
        }
        card->setMessages(group);
    }
}

void ChatPanel::applyItems(const ChatDisplayModel::Change& change) {
    const QList<ChatDisplayItem>& items = model_.items();
    if (!change.itemsRebuilt) {
        for (int index : change.updatedItems) {
            if (index < builtFrom_ || index >= items.size()) {
                continue;
            }
            if (QWidget* entry = entries_.value(keyOf(items[index], index))) {
                updateEntry(entry, items[index]);
            }
        }
        return;
    }
    if (entryOrder_.isEmpty()) {
        builtFrom_ = std::max<qsizetype>(0, items.size() - kEntryBatch);
    } else {
        builtFrom_ = std::clamp<qsizetype>(builtFrom_, 0, std::max<qsizetype>(0, items.size() - kEntryBatch));
    }
    QList<QString> order;
    QHash<QString, QWidget*> next;
    for (qsizetype i = builtFrom_; i < items.size(); ++i) {
        const QString key = keyOf(items[i], i);
        QWidget* entry = entries_.take(key);
        if (entry) {
            updateEntry(entry, items[i]);
        } else {
            entry = buildEntry(items[i], i);
            entry->setObjectName(key);
        }
        order.append(key);
        next.insert(key, entry);
    }
    for (QWidget* gone : std::as_const(entries_)) {
        listLayout_->removeWidget(gone);
        gone->deleteLater();
    }
    entries_ = std::move(next);
    if (order != entryOrder_) {
        for (const QString& key : std::as_const(order)) {
            listLayout_->removeWidget(entries_.value(key));
        }
        // The stretch stays last, below the entries.
        for (qsizetype i = 0; i < order.size(); ++i) {
            listLayout_->insertWidget(int(i), entries_.value(order[i]));
        }
        entryOrder_ = std::move(order);
    }
}

void ChatPanel::buildEarlierEntries() {
    if (builtFrom_ == 0) {
        return;
    }
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int before = listBody_->sizeHint().height();
    const qsizetype from = std::max<qsizetype>(0, builtFrom_ - kEntryBatch);
    const QList<ChatDisplayItem>& items = model_.items();
    QList<QString> added;
    for (qsizetype i = from; i < builtFrom_; ++i) {
        const QString key = keyOf(items[i], i);
        QWidget* entry = buildEntry(items[i], i);
        entry->setObjectName(key);
        entries_.insert(key, entry);
        added.append(key);
        listLayout_->insertWidget(int(i - from), entry);
    }
    entryOrder_ = added + entryOrder_;
    builtFrom_ = from;
    listBody_->adjustSize();
    bar->setValue(bar->value() + listBody_->sizeHint().height() - before);
}

QList<QWidget*> ChatPanel::builtEntries() const {
    QList<QWidget*> result;
    for (const QString& key : entryOrder_) {
        result.append(entries_.value(key));
    }
    return result;
}

void ChatPanel::refreshMessageArea() {
    if (!messageStore_) {
        return;
    }
    const bool anyRenderable = !model_.items().isEmpty();
    const bool typing = messageStore_->isTyping().get();
    scroll_->setVisible(anyRenderable);
    emptyState_->setVisible(!anyRenderable);
    if (typing && !typing_) {
        typing_ = new TypingIndicator(*messageStore_, clock_);
        framework::BoxDecoration look;
        look.fill = kit::scheme().surface;
        look.radii = framework::CornerRadii::all(12);
        look.border = framework::BoxBorder::uniform(kit::withAlpha(kit::scheme().outlineVariant, 0.6), 1);
        look.shadows.append(framework::BoxShadow{QColor(0, 0, 0, 25), QPointF(0, 2), 6, 0});
        typingCard_ = kit::box(typing_, look, framework::EdgeInsets::symmetric(12, 8), messageArea_);
        typingCard_->setObjectName(QStringLiteral("typing-indicator"));
        typingCard_->show();
    } else if (!typing && typing_) {
        typingCard_->deleteLater();
        typingCard_ = nullptr;
        typing_ = nullptr;
    }
    listLayout_->setContentsMargins(16, 16, 16, typing ? 64 : 16);
    placeFloating();
}

void ChatPanel::placeFloating() {
    if (!messageArea_) {
        return;
    }
    const QRect area = messageArea_->rect();
    int bottom = area.bottom() - 10;
    if (typingCard_) {
        const QSize size = typingCard_->sizeHint();
        const int width = std::min(area.width() - 24, std::max(size.width(), 280));
        typingCard_->setGeometry(12, bottom - size.height(), width, size.height());
        typingCard_->raise();
        bottom -= size.height() + 8;
    }
    const bool due = showsScrollButton();
    scrollButton_->setVisible(due);
    if (due) {
        const QSize size = scrollButton_->sizeHint();
        scrollButton_->setGeometry(area.right() - 16 - size.width(), bottom - size.height(), size.width(), size.height());
        scrollButton_->raise();
    }
}

bool ChatPanel::showsScrollButton() const {
    return scroll_->isVisible() && !autoScrollEnabled_ && messageStore_ && !messageStore_->messages().get().isEmpty();
}

bool ChatPanel::showsEmptyState() const {
    return !emptyState_->isHidden();
}

void ChatPanel::handleScrollChange() {
    if (scrollAnimation_->state() == QAbstractAnimation::Running) {
        return;
    }
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int distance = bar->maximum() - bar->value();
    const bool following = distance <= kFollowWithin;
    if (following != autoScrollEnabled_) {
        autoScrollEnabled_ = following;
        placeFloating();
    }
    if (!autoScrollEnabled_) {
        scrollTimer_.cancel();
    }
    if (bar->value() <= kEarlierWithin && builtFrom_ > 0 && bar->maximum() > 0) {
        buildEarlierEntries();
    }
}

// Bubbles settle their height a few events after their text changed: a scroll to the end that is
// under way heads for the end as it moves.
void ChatPanel::handleRangeChange(int maximum) {
    if (isScrollAnimating() && autoScrollEnabled_) {
        scrollAnimation_->setEndValue(maximum);
    }
    placeFloating();
}

void ChatPanel::scheduleScrollToBottom() {
    if (!autoScrollEnabled_) {
        return;
    }
    scrollTimer_ = clock_.callAfter(kScrollDebounceMs, this, [this] { scrollToEnd(); });
}

void ChatPanel::scrollToEnd() {
    QScrollBar* bar = scroll_->verticalScrollBar();
    if (!scroll_->isVisible()) {
        return;
    }
    const int distance = bar->maximum() - bar->value();
    if (distance < kAnimateFrom) {
        return;
    }
    scrollAnimation_->stop();
    scrollAnimation_->setStartValue(bar->value());
    scrollAnimation_->setEndValue(bar->maximum());
    scrollAnimation_->start();
}

bool ChatPanel::isScrollAnimating() const {
    return scrollAnimation_->state() == QAbstractAnimation::Running;
}

void ChatPanel::finishScrollAnimation() {
    if (isScrollAnimating()) {
        scrollAnimation_->setCurrentTime(scrollAnimation_->duration());
    }
}

void ChatPanel::scrollToBottom() {
    autoScrollEnabled_ = true;
    placeFloating();
    scheduleScrollToBottom();
}

void ChatPanel::buildHeader() {
    const framework::ColorScheme& colors = kit::scheme();
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("chat-header"));
    titleLabel_ = kit::text(QString(), {.size = 15, .color = colors.onSurface, .weight = 600, .wrap = false});
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    countLabel_ = kit::text(QString(), {.size = 12, .color = colors.onSurfaceVariant, .wrap = false});
    auto* history = kit::iconButton(QStringLiteral("history"), colors.onSurfaceVariant, QStringLiteral("历史会话"), 20,
                                    [this] { framework::detachTask(showSessionHistory(), QStringLiteral("history")); });
    auto* create = kit::iconButton(QStringLiteral("add_comment"), colors.onSurfaceVariant, QStringLiteral("新建会话"), 20,
                                   [this] { framework::detachTask(createNewSession(), QStringLiteral("new session")); });
    debugButton_ = kit::iconButton(QStringLiteral("bug_report"), colors.onSurfaceVariant, QStringLiteral("调试信息"), 20,
                                   [this] { openDebugInspector(); });
    clearButtonHolder_ = new QWidget;
    auto* clearLayout = new QHBoxLayout(clearButtonHolder_);
    clearLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(titleLabel_, 1);
    row->addWidget(countLabel_);
    row->addWidget(history);
    row->addWidget(create);
    row->addWidget(debugButton_);
    row->addWidget(clearButtonHolder_);
    auto* column = new QVBoxLayout(header_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, kit::withAlpha(colors.outlineVariant, 0.6));
    divider->setPalette(palette);
    column->addWidget(divider);
}

void ChatPanel::refreshHeader() {
    if (!header_ || !messageStore_) {
        return;
    }
    titleLabel_->setText(headerTitle());
    countLabel_->setText(messageCountText());
    debugButton_->setVisible(showsDebugCommand());
    const bool enabled = isClearEnabled();
    if (!clearButton_ || clearButton_->isEnabled() != enabled) {
        if (clearButton_) {
            clearButtonHolder_->layout()->removeWidget(clearButton_);
            clearButton_->deleteLater();
        }
        const framework::ColorScheme& colors = kit::scheme();
        clearButton_ = kit::iconButton(QStringLiteral("cleaning_services"),
                                       enabled ? colors.error : kit::withAlpha(colors.onSurfaceVariant, 0.35),
                                       QStringLiteral("清空对话"), 20,
                                       [this] { framework::detachTask(confirmClearChat(), QStringLiteral("clear chat")); });
        clearButton_->setEnabled(enabled);
        clearButtonHolder_->layout()->addWidget(clearButton_);
    }
}

QString ChatPanel::headerTitle() const {
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    const SessionPtr current = manager->currentSession().get();
    if (current && !current->title.isEmpty()) {
        return current->title;
    }
    return sessionTitle_;
}

QString ChatPanel::messageCountText() const {
    return QString::number(messageStore_ ? messageStore_->messages().get().size() : 0) + QStringLiteral(" 条消息");
}

bool ChatPanel::showsDebugCommand() const {
    return authStore_ && authStore_->isAdminOrSuper() && bool(debugInspectorOpener());
}

bool ChatPanel::isClearEnabled() const {
    return messageStore_ && !messageStore_->messages().get().isEmpty();
}

void ChatPanel::openDebugInspector() {
    if (!showsDebugCommand() || !messageStore_) {
        return;
    }
    debugInspectorOpener()(this, agentExecutionStore_, *messageStore_, options_.debugSkillScope);
}

void ChatPanel::refreshTokenBar() {
    if (!messageStore_) {
        return;
    }
    const bool empty = messageStore_->messages().get().isEmpty();
    tokenBar_->setVisible(!empty);
    if (empty) {
        return;
    }
    const auto model = providerStore_ ? providerStore_->currentModel().get() : std::nullopt;
    const qint64 window = model ? model->limit.context : kDefaultContextWindow;
    const qint64 tokens = model_.estimatedTokens();
    const double ratio = window > 0 ? std::clamp(double(tokens) / double(window), 0.0, 1.0) : 1.0;
    const framework::ColorScheme& colors = kit::scheme();
    QColor color = colors.primary;
    if (ratio > 0.8) {
        color = colors.error;
    } else if (ratio > 0.6) {
        color = QColor(0xFB, 0x8C, 0x00);
    }
    tokenBar_->setValue(ratio, color);
    tokenBar_->setToolTip(contextUsageTooltip(tokens, window));
}

QString ChatPanel::tokenBarTooltip() const {
    return tokenBar_->isHidden() ? QString() : tokenBar_->toolTip();
}

bool ChatPanel::showsTokenBar() const {
    return !tokenBar_->isHidden();
}

QColor ChatPanel::tokenBarColor() const {
    return tokenBar_->color();
}

double ChatPanel::tokenBarRatio() const {
    return tokenBar_->ratio();
}

void ChatPanel::setError(std::optional<QString> message) {
    errorMessage_ = std::move(message);
    if (errorBanner_) {
        errorHolder_->layout()->removeWidget(errorBanner_);
        errorBanner_->deleteLater();
        errorBanner_ = nullptr;
    }
    errorHolder_->setVisible(errorMessage_.has_value());
    if (!errorMessage_) {
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    QLabel* hint = kit::text(chatErrorHint(*errorMessage_), {.size = 13, .color = colors.onErrorContainer});
    hint->setObjectName(QStringLiteral("error-hint"));
    auto* close = kit::iconButton(QStringLiteral("close"), colors.onErrorContainer, QString(), 16, [this] { dismissError(); });
    close->setObjectName(QStringLiteral("error-close"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(kit::icon(QStringLiteral("error_outline"), colors.error, 18));
    row->addWidget(hint, 1);
    row->addWidget(close);
    framework::BoxDecoration look;
    look.fill = colors.errorContainer;
    look.radii = framework::CornerRadii::all(10);
    errorBanner_ = kit::box(content, look, framework::EdgeInsets::symmetric(12, 8));
    errorBanner_->setObjectName(QStringLiteral("error-banner"));
    errorHolder_->layout()->addWidget(errorBanner_);
}

QString ChatPanel::errorBannerText() const {
    if (!errorBanner_) {
        return QString();
    }
    auto* hint = errorBanner_->findChild<QLabel*>(QStringLiteral("error-hint"));
    return hint ? hint->text() : QString();
}

void ChatPanel::dismissError() {
    setError(std::nullopt);
}

QList<SessionPtr> ChatPanel::historySessions() const {
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    QList<SessionPtr> sessions;
    for (const SessionPtr& session : manager->sessions().get()) {
        // Only the signed-in account's conversations, whatever the manager happens to hold.
        if (session && !session->isArchived && session->userContext() == manager->userContext()) {
            sessions.append(session);
        }
    }
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const SessionPtr& a, const SessionPtr& b) { return a->updatedAt > b->updatedAt; });
    return sessions;
}

QList<models::UserSessionPtr> ChatPanel::historyServerSessions() const {
    QList<models::UserSessionPtr> rows;
    if (!options_.serverSessions) {
        return rows;
    }
    const qint64 account = authStore_ ? authStore_->userId().get() : -1;
    for (const models::UserSessionPtr& session : options_.serverSessions->get()) {
        if (!session) {
            continue;
        }
        if (account >= 1 && session->userId >= 1 && session->userId != account) {
            continue;
        }
        rows.append(session);
    }
    return rows;
}

void ChatPanel::closeHistorySheet() {
    if (historyOverlay_) {
        if (auto* overlay = qobject_cast<framework::ModalOverlay*>(historyOverlay_.data())) {
            overlay->dismiss();
        }
    }
}

QCoro::Task<> ChatPanel::showSessionHistory() {
    QPointer<ChatPanel> self(this);
    if (options_.serverSessions && options_.onReloadServerSessions) {
        options_.onReloadServerSessions();
    }
    auto* sheet = new SessionHistorySheet(*this, resolveSessionManager());
    QWidget* frame = bottomSheetFrame(sheet);
    QCoro::Task<QVariant> closing = openBottomSheet(this, frame, 0.6);
    historyOverlay_ = framework::ModalOverlay::of(frame);
    co_await std::move(closing);
    if (self) {
        self->historyOverlay_ = nullptr;
    }
}

QCoro::Task<bool> ChatPanel::confirmSwitchIfGenerating() {
    if (!messageStore_ || !messageStore_->isTyping().get()) {
        co_return true;
    }
    QPointer<ChatPanel> self(this);
    const framework::ColorScheme& colors = kit::scheme();
    const QColor orange(0xFB, 0x8C, 0x00);
    QWidget* title = kit::row({kit::icon(QStringLiteral("warning_amber"), orange, 22),
                               kit::text(QStringLiteral("确认切换会话"), {.size = 17, .color = colors.onSurface,
                                                                         .weight = 600, .wrap = false}),
                               nullptr},
                              10);
    QLabel* content = kit::text(QStringLiteral("当前会话正在输出中，切换会话将中断当前输出。\n\n确定要切换吗？"),
                                {.size = 14, .color = colors.onSurfaceVariant});
    QWidget* dialog = dialogCard(
        title, content,
        {{dialogButton(QStringLiteral("取消"), Qt::transparent, colors.primary, QStringLiteral("cancel")), false},
         {dialogButton(QStringLiteral("确认切换"), colors.primary, colors.onPrimary, QStringLiteral("confirm")), true}});
    dialog->setObjectName(QStringLiteral("confirm-switch"));
    const QVariant answer = co_await framework::ModalOverlay::open(this, dialog, true);
    if (!self || !answer.isValid() || !answer.toBool()) {
        co_return false;
    }
    if (messageStore_) {
        messageStore_->stopGeneration();
    }
    co_return true;
}

QCoro::Task<bool> ChatPanel::saveCurrentSessionBeforeSwitch() {
    QPointer<ChatPanel> self(this);
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    const SessionPtr current = manager->currentSession().get();
    if (!current || !messageStore_) {
        co_return true;
    }
    QString failure;
    try {
        co_await messageStore_->saveToSession(current, *manager);
    } catch (const std::exception& error) {
        failure = errorText(error);
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (failure.isEmpty()) {
        co_return true;
    }
    // The conversation on screen was not stored: loading another one over it would lose it.
    if (self) {
        framework::Application::toast(QStringLiteral("保存当前会话失败: ") + failure);
    }
    co_return false;
}

QCoro::Task<> ChatPanel::switchToLocalSession(SessionPtr session) {
    QPointer<ChatPanel> self(this);
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    const SessionPtr current = manager->currentSession().get();
    if (current && session && current->id == session->id) {
        closeHistorySheet();
        co_return;
    }
    if (!co_await confirmSwitchIfGenerating() || !self) {
        co_return;
    }
    if (!co_await saveCurrentSessionBeforeSwitch() || !self) {
        co_return;
    }
    manager->selectSession(session);
    if (messageStore_) {
        messageStore_->reloadFromSession(*session);
    }
    autoScrollEnabled_ = true;
    sessionTitle_ = session->title;
    refreshHeader();
    placeFloating();
    closeHistorySheet();
}

QCoro::Task<> ChatPanel::switchToServerSession(models::UserSessionPtr session) {
    QPointer<ChatPanel> self(this);
    if (!co_await confirmSwitchIfGenerating() || !self) {
        co_return;
    }
    if (!co_await saveCurrentSessionBeforeSwitch() || !self) {
        co_return;
    }
    if (options_.onRestoreServerSession) {
        QString failure;
        try {
            co_await options_.onRestoreServerSession(session);
        } catch (const std::exception& error) {
            failure = errorText(error);
        }
        if (!self) {
            co_return;
        }
        if (!failure.isEmpty()) {
            framework::Application::toast(QStringLiteral("恢复会话失败: ") + failure);
            co_return;
        }
    }
    autoScrollEnabled_ = true;
    sessionTitle_ = session->title.isEmpty() ? QStringLiteral("对话") : session->title;
    refreshHeader();
    placeFloating();
    closeHistorySheet();
}

QCoro::Task<> ChatPanel::createNewSession() {
    QPointer<ChatPanel> self(this);
    QString failure;
    try {
        if (!co_await confirmSwitchIfGenerating() || !self) {
            co_return;
        }
        if (!co_await saveCurrentSessionBeforeSwitch() || !self) {
            co_return;
        }
        const std::shared_ptr<SessionManager> manager = resolveSessionManager();
        const SessionPtr created = co_await manager->createSession();
        if (!self) {
            co_return;
        }
        if (messageStore_) {
            messageStore_->reloadFromSession(*created);
            messageStore_->clearToolExecutionHistory();
        }
        if (agentExecutionStore_) {
            agentExecutionStore_->clearResults();
        }
        autoScrollEnabled_ = true;
        sessionTitle_ = created->title.isEmpty() ? QStringLiteral("对话") : created->title;
        refreshHeader();
        placeFloating();
        framework::Application::toast(QStringLiteral("新建会话成功"));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!failure.isEmpty() && self) {
        framework::Application::toast(QStringLiteral("新建会话失败: ") + failure);
    }
}

QCoro::Task<> ChatPanel::confirmClearChat() {
    QPointer<ChatPanel> self(this);
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration badgeLook;
    badgeLook.fill = kit::withAlpha(colors.error, 0.12);
    badgeLook.radii = framework::CornerRadii::all(8);
    QWidget* title = kit::row(
        {kit::box(kit::icon(QStringLiteral("cleaning_services"), colors.error, 20), badgeLook, framework::EdgeInsets::all(6)),
         kit::text(QStringLiteral("清空对话"), {.size = 17, .color = colors.onSurface, .weight = 600, .wrap = false}),
         nullptr},
        10);
    QLabel* content = kit::text(QStringLiteral("确定要清空所有消息吗？此操作无法撤销。"),
                                {.size = 14, .color = colors.onSurfaceVariant});
    QWidget* dialog = dialogCard(
        title, content,
        {{dialogButton(QStringLiteral("取消"), Qt::transparent, colors.primary, QStringLiteral("cancel")), false},
         {dialogButton(QStringLiteral("清空"), colors.error, colors.onError, QStringLiteral("confirm")), true}});
    dialog->setObjectName(QStringLiteral("confirm-clear"));
    const QVariant answer = co_await framework::ModalOverlay::open(this, dialog, true);
    if (!self || !answer.isValid() || !answer.toBool() || !messageStore_) {
        co_return;
    }
    messageStore_->clearMessages();
    autoScrollEnabled_ = true;
    placeFloating();
    if (options_.onChatCleared) {
        options_.onChatCleared();
    }
}

QCoro::Task<> ChatPanel::saveSession() {
    QPointer<ChatPanel> self(this);
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    QString failure;
    try {
        SessionPtr current = manager->currentSession().get();
        if (!current) {
            current = co_await manager->createSession();
        }
        if (self && messageStore_) {
            co_await messageStore_->saveToSession(current, *manager);
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self) {
        co_return;
    }
    framework::Application::toast(failure.isEmpty() ? QStringLiteral("会话已保存")
                                                    : QStringLiteral("保存会话失败: ") + failure);
    refreshHeader();
}

QCoro::Task<> ChatPanel::forkSession(bool saveFirst) {
    QPointer<ChatPanel> self(this);
    const std::shared_ptr<SessionManager> manager = resolveSessionManager();
    if (saveFirst && !(co_await saveCurrentSessionBeforeSwitch())) {
        co_return;
    }
    QString failure;
    try {
        co_await manager->forkSession();
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self) {
        co_return;
    }
    if (!failure.isEmpty()) {
        framework::Application::toast(QStringLiteral("分支会话失败: ") + failure);
        co_return;
    }
    refreshHeader();
    closeHistorySheet();
}

QCoro::Task<> ChatPanel::compactContext() {
    QPointer<ChatPanel> self(this);
    const auto service = registeredService<CompactService>();
    if (!service || !messageStore_) {
        framework::Application::toast(QStringLiteral("上下文压缩不可用"));
        co_return;
    }
    if (messageStore_->isTyping().get()) {
        framework::Application::toast(QStringLiteral("正在输出中，请稍后再压缩"));
        co_return;
    }
    const auto store = registeredService<CompactStore>();
    if (store) {
        store->setCompacting(true);
    }
    QString failure;
    std::optional<CompactResult> result;
    try {
        result = co_await service->compact(messageStore_->messages().get());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (store) {
        store->setCompacting(false);
    }
    if (!self || !messageStore_) {
        co_return;
    }
    if (!failure.isEmpty()) {
        framework::Application::toast(QStringLiteral("压缩上下文失败: ") + failure);
        co_return;
    }
    if (!result) {
        framework::Application::toast(QStringLiteral("对话较短，无需压缩"));
        co_return;
    }
    messageStore_->chatStore().replaceHistory(result->compactedMessages);
    if (store) {
        store->recordCompaction(std::move(*result));
    }
    framework::Application::toast(QStringLiteral("上下文已压缩"));
}

void ChatPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && theme_ != kit::themeStamp()) {
        theme_ = kit::themeStamp();
        rebuildAll();
    }
}

void ChatPanel::rebuildAll() {
    clearButton_ = nullptr;
    if (clearButtonHolder_) {
        while (QLayoutItem* item = clearButtonHolder_->layout()->takeAt(0)) {
            if (item->widget()) {
                item->widget()->deleteLater();
            }
            delete item;
        }
    }
    refreshHeader();
    refreshTokenBar();
    if (errorMessage_) {
        setError(errorMessage_);
    }
}

bool ChatPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == messageArea_ && event->type() == QEvent::Resize) {
        placeFloating();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qd::tessary
