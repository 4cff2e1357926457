#include "widgets/user/user_session_list.h"

#include "framework/core/clock.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/paging/page_result.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/lists/title_action_row.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/session_api.h"
#include "models/research/user_session.h"
#include "widgets/markdown/crv_markdown.h"

#include <QComboBox>
#include <QEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::widgets {

Q_LOGGING_CATEGORY(lcSessions, "quillondesk.widgets.user")

using framework::PromptItemData;
using models::UserSession;

namespace {

constexpr int kNarrowWidth = 600;
constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;

const framework::ColorScheme& scheme() {
    return framework::currentTheme().colorScheme;
}

framework::TextLabel* label(const QString& text, qreal size, int weight, const QColor& color, int maxLines = 0) {
    auto* view = new framework::TextLabel(text, framework::TextStyle{{}, size, weight, color});
    if (maxLines > 0) {
        view->setMaxLines(maxLines);
    }
    return view;
}

QWidget* iconOf(framework::AppIcon icon, qreal size, const QColor& color) {
    return new framework::IconView(framework::appIcon(icon, color), size);
}

QScrollArea* scrolling(QWidget* column) {
    auto* area = new QScrollArea;
    area->setWidget(column);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// Messages worth showing: the decoded prompts without blank ones; a text that does not decode gives
// none (logged with the session id only).
QList<PromptItemData> parsePrompts(const UserSession& session) {
    if (session.prompts.isEmpty()) {
        return {};
    }
    try {
        QList<PromptItemData> messages = session.toPrompts();
        messages.removeIf([](const PromptItemData& m) { return m.content.trimmed().isEmpty(); });
        return messages;
    } catch (const std::exception& error) {
        qCWarning(lcSessions).noquote() << "Failed to parse prompts for session" << session.id << ":" << error.what();
        return {};
    }
}

}  // namespace

UserSessionList::UserSessionList(qint64 userId, qint64 twinId, std::shared_ptr<models::SessionApi> api,
                                 qint64 /*tableType*/, OnSelect onSelect, framework::Clock& clock, QWidget* parent)
    : QWidget(parent), userId_(userId), twinId_(twinId), api_(std::move(api)), onSelect_(std::move(onSelect)),
      clock_(clock) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    loadSessions(true);
}

UserSessionList::~UserSessionList() = default;

QString UserSessionList::formatRelativeTime(qint64 createTime, qint64 nowMs) {
    if (createTime <= 0) {
        return {};
    }
    const qint64 age = nowMs - createTime;
    if (age < kMinuteMs) {
        return QStringLiteral("刚刚");
    }
    if (age < kHourMs) {
        return QStringLiteral("%1 分钟前").arg(age / kMinuteMs);
    }
    if (age < kDayMs) {
        return QStringLiteral("%1 小时前").arg(age / kHourMs);
    }
    if (age < 7 * kDayMs) {
        return QStringLiteral("%1 天前").arg(age / kDayMs);
    }
    const QDate date = QDateTime::fromMSecsSinceEpoch(createTime).date();
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

QString UserSessionList::formatDateTime(qint64 createTime) {
    if (createTime <= 0) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(createTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

const UserSession* UserSessionList::selected() const {
    return selected_.get();
}

void UserSessionList::loadMore() {
    loadSessions(false);
}

void UserSessionList::selectSession(qint64 id) {
    selectSessionTask(id);
}

QCoro::Task<> UserSessionList::loadSessions(bool refresh) {
    if (loading_) {
        co_return;
    }
    loading_ = true;
    rebuild();
    const int page = refresh ? 1 : nextPage_;
    QPointer<UserSessionList> self(this);
    const std::shared_ptr<models::SessionApi> api = api_;
    try {
        const auto result = co_await api->querySessionPage(userId_, twinId_, page, 43);
        if (!self) {
            co_return;
        }
        const QList<UserSession> list = result.result.value_or(QList<UserSession>());
        if (refresh) {
            sessions_ = list;
        } else {
            sessions_.append(list);
        }
        hasMore_ = result.hasMore();
        nextPage_ = page + 1;
        if (refresh && !selected_ && !sessions_.isEmpty()) {
            selectSessionTask(sessions_.first().id);
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        qCCritical(lcSessions).noquote() << "Failed to load sessions:" << error.what();
    }
    loading_ = false;
    rebuild();
}

QCoro::Task<> UserSessionList::selectSessionTask(qint64 id) {
    const quint64 mine = ++selection_;
    QPointer<UserSessionList> self(this);
    const std::shared_ptr<models::SessionApi> api = api_;
    const std::optional<UserSession> session = co_await api->querySessionById(id);
    // A later selection (or a deletion of the selected row) has been made meanwhile: this reply is
    // superseded and must not show, nor reach the owner.
    if (!self || mine != selection_ || !session) {
        co_return;
    }
    messages_ = parsePrompts(*session);
    selected_ = std::make_unique<UserSession>(*session);
    rebuild();
    if (messagePane_) {
        QTimer::singleShot(100, messagePane_, [pane = QPointer(messagePane_)] {
            if (pane) {
                pane->verticalScrollBar()->setValue(0);
            }
        });
    }
    if (onSelect_) {
        onSelect_(*selected_);
    }
}

void UserSessionList::askDelete(qint64 id) {
    const auto found = std::find_if(sessions_.begin(), sessions_.end(), [id](const UserSession& s) { return s.id == id; });
    const QString title = found == sessions_.end() ? QString() : found->title;
    framework::ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("删除");
    options.dialogType = framework::DialogType::error;
    options.title = QStringLiteral("确认删除");
    options.icon = framework::AppIcon::warningRounded;
    options.confirm = [self = QPointer(this), id] {
        if (self) {
            self->deleteSession(id);
        }
    };
    framework::showConfirm(this,
                           QStringLiteral("确定要删除会话 \"%1\" 吗？\n删除后不可恢复！").arg(title), options);
}

QCoro::Task<> UserSessionList::deleteSession(qint64 id) {
    const qsizetype index =
        std::find_if(sessions_.begin(), sessions_.end(), [id](const UserSession& s) { return s.id == id; }) -
        sessions_.begin();
    const bool known = index < sessions_.size();
    if (!known) {
        co_return;
    }
    const UserSession removed = sessions_.takeAt(index);
    const bool wasSelected = selected_ && selected_->id == id;
    if (wasSelected) {
        selected_.reset();
        messages_.clear();
        ++selection_;  // a selection reply still on its way is now superseded
    }
    rebuild();
    if (wasSelected && !sessions_.isEmpty()) {
        selectSessionTask(sessions_.first().id);
    }
    QPointer<UserSessionList> self(this);
    const std::shared_ptr<models::SessionApi> api = api_;
    const bool deleted = co_await api->deleteSessionById(id);
    if (deleted || !self) {
        co_return;
    }
    sessions_.insert(std::min(index, sessions_.size()), removed);
    if (wasSelected) {
        ++selection_;
        selected_ = std::make_unique<UserSession>(removed);
        messages_ = parsePrompts(removed);
    }
    qCWarning(lcSessions) << "Delete session failed, rolled back:" << id;
    rebuild();
}

bool UserSessionList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("sessionId").isValid()) {
        selectSession(watched->property("sessionId").toLongLong());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool UserSessionList::isNarrow() const {
    return width() < kNarrowWidth;
}

void UserSessionList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (builtNarrow_ != isNarrow()) {
        rebuild();
    }
}

void UserSessionList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && content_) {
        rebuild();
    }
}

void UserSessionList::rebuild() {
    const bool narrow = isNarrow();
    builtNarrow_ = narrow;
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    loadMore_ = nullptr;
    dropDown_ = nullptr;
    detail_ = nullptr;
    messagePane_ = nullptr;
    rows_.clear();
    content_ = new QWidget(this);
    if (narrow) {
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        if (loading_ && sessions_.isEmpty()) {
            auto* bar = new QProgressBar;
            bar->setRange(0, 0);
            bar->setMaximumHeight(4);
            bar->setTextVisible(false);
            column->addWidget(bar);
        } else {
            dropDown_ = new QComboBox;
            for (const UserSession& session : sessions_) {
                dropDown_->addItem(session.title, session.id);
            }
            dropDown_->setCurrentIndex(selected_ ? dropDown_->findData(selected_->id) : -1);
            connect(dropDown_, &QComboBox::activated, this, [this](int index) {
                selectSession(dropDown_->itemData(index).toLongLong());
            });
            column->addWidget(dropDown_);
        }
        if (selected_) {
            column->addWidget(buildDetail(false), 1);
        } else {
            column->addStretch(1);
        }
    } else {
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        QWidget* list = buildList();
        list->setFixedWidth(260);
        row->addWidget(list, 0);
        row->addWidget(buildDetail(true), 1);
    }
    layout()->addWidget(content_);
    // Beneath anything laid over this view (an open dialog's overlay).
    content_->lower();
}

QWidget* UserSessionList::buildList() {
    if (sessions_.isEmpty()) {
        if (loading_) {
            auto* bar = new QProgressBar;
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            return bar;
        }
        return new framework::Empty(QStringLiteral("暂无会话"));
    }
    const framework::ColorScheme& colors = scheme();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const qint64 now = clock_.nowMs();
    for (const UserSession& session : sessions_) {
        const bool isSelected = selected_ && selected_->id == session.id;
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new framework::IconView(
            framework::svgIcon(QStringLiteral(":/assets/icons/material/chat_bubble_outline.svg"),
                               isSelected ? colors.primary : colors.onSurface),
            18));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            label(session.title, 14, isSelected ? 700 : 400, isSelected ? colors.primary : colors.onSurface, 1));
        if (!session.message.isEmpty()) {
            texts->addWidget(label(session.message, 12, 400, colors.onSurfaceVariant, 1));
        }
        line->addLayout(texts, 1);
        line->addWidget(label(formatRelativeTime(session.createTime, now), 11, 400, colors.onSurfaceVariant));
        framework::CommonContainer::Options options;
        options.selected = isSelected;
        auto* card = new framework::CommonContainer(body, -1, options);
        card->setCursor(Qt::PointingHandCursor);
        card->setProperty("sessionId", session.id);
        card->installEventFilter(this);
        rows_.append(card);
        layout->addWidget(card);
    }
    if (hasMore_) {
        auto* more = new QPushButton(QStringLiteral("加载更多"));
        more->setFlat(true);
        more->setEnabled(!loading_);
        more->setIcon(loading_ ? framework::appIcon(framework::AppIcon::refresh, colors.primary)
                               : framework::svgIcon(QStringLiteral(":/assets/icons/material/expand_more.svg"),
                                                    colors.primary));
        connect(more, &QPushButton::clicked, this, &UserSessionList::loadMore);
        loadMore_ = more;
        layout->addWidget(more);
    }
    layout->addStretch(1);
    return scrolling(column);
}

QWidget* UserSessionList::buildDetail(bool wide) {
    if (!selected_) {
        detail_ = new framework::Empty(QStringLiteral("请选择会话"));
        return detail_;
    }
    const framework::ColorScheme& colors = scheme();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* remove = new QToolButton;
    remove->setIcon(framework::appIcon(framework::AppIcon::deleteOutline, colors.error));
    remove->setToolTip(QStringLiteral("删除会话"));
    remove->setObjectName(QStringLiteral("deleteSession"));
    const qint64 id = selected_->id;
    connect(remove, &QToolButton::clicked, this, [this, id] { askDelete(id); });
    if (wide) {
        column->addWidget(new framework::TitleActionRow(selected_->title, {remove}));
    } else {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(remove);
        column->addLayout(row);
    }
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    auto* created = new QHBoxLayout;
    created->addWidget(iconOf(framework::AppIcon::schedule, 16, colors.onSurfaceVariant));
    created->addWidget(label(QStringLiteral("创建于 ") + formatDateTime(selected_->createTime), 12, 400,
                             colors.onSurfaceVariant));
    created->addStretch(1);
    column->addLayout(created);
    auto* rule2 = new QFrame;
    rule2->setFrameShape(QFrame::HLine);
    column->addWidget(rule2);
    if (messages_.isEmpty()) {
        column->addWidget(new framework::Empty(selected_->message.isEmpty() ? QStringLiteral("暂无对话记录")
                                                                             : selected_->message),
                          1);
    } else {
        auto* list = new QWidget;
        auto* messages = new QVBoxLayout(list);
        messages->setSpacing(8);
        for (const PromptItemData& message : messages_) {
            messages->addWidget(buildMessage(message));
        }
        messages->addStretch(1);
        messagePane_ = scrolling(list);
        column->addWidget(messagePane_, 1);
    }
    framework::CommonContainer::Options options;
    options.noBorder = true;
    detail_ = new framework::CommonContainer(body, -1, options);
    return detail_;
}

QWidget* UserSessionList::buildMessage(const PromptItemData& message) {
    const framework::ColorScheme& colors = scheme();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    if (message.role == u"user") {
        MdTextStyle style;
        style.color = Qt::white;
        line->addStretch(1);
        line->addWidget(new framework::UserContainer(new CrvMarkdown(message.content, style)), 4);
    } else if (message.role == u"assistant") {
        line->addWidget(new framework::AssistantContainer(new CrvMarkdown(message.content)), 4);
        line->addStretch(1);
    } else if (message.role == u"tool") {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* head = new QHBoxLayout;
        head->addWidget(iconOf(framework::AppIcon::code, 14, colors.onSurfaceVariant));
        head->addWidget(label(QStringLiteral("工具调用结果"), 12, 700, colors.onSurface));
        head->addStretch(1);
        column->addLayout(head);
        auto* text = new QLabel(message.content);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        column->addWidget(text);
        box->setObjectName(QStringLiteral("toolResult"));
        box->setStyleSheet(QStringLiteral("#toolResult { background: %1; border: 1px solid %2; border-radius: 8px; }")
                               .arg(colors.surfaceContainerHighest.name(), colors.outlineVariant.name()));
        line->addWidget(box, 4);
        line->addStretch(1);
    } else {
        auto* text = new QLabel(message.content);
        text->setWordWrap(true);
        QFont font = text->font();
        font.setItalic(true);
        font.setPixelSize(12);
        text->setFont(font);
        text->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 4px 8px;")
                                .arg(colors.tertiaryContainer.name()));
        line->addStretch(1);
        line->addWidget(text);
        line->addStretch(1);
    }
    return row;
}

QCoro::Task<std::optional<UserSession>> showSessionHistory(QWidget* context, qint64 userId,
                                                           std::shared_ptr<models::SessionApi> api,
                                                           framework::Clock& clock) {
    auto last = std::make_shared<std::optional<UserSession>>();
    auto* list = new UserSessionList(userId, -1, std::move(api), 43,
                                     [last](const UserSession& session) { *last = session; }, clock);
    auto* resume = new QPushButton(QStringLiteral("继续会话"));
    resume->setObjectName(QStringLiteral("resumeSession"));
    QObject::connect(resume, &QPushButton::clicked, resume, [resume, last] {
        if (last->has_value()) {
            framework::closeDialog(resume, true);
        }
    });
    QList<QWidget*> actions;
    actions.append(resume);
    const QVariant chosen = co_await framework::showCustomModal(actions, list, context, nullptr, {});
    if (chosen.toBool() && last->has_value()) {
        co_return **last;
    }
    co_return std::nullopt;
}

}  // namespace qd::widgets
