#include "tessary/widgets/chat_panel/chat_session_history.h"

#include "framework/core/json_parse.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/widgets/chat_panel/chat_panel.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace qd::tessary {

QString formatSessionDate(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = time.secsTo(now);
    if (seconds < 60) {
        return QStringLiteral("刚刚");
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + QStringLiteral("分钟前");
    }
    if (seconds < 86400) {
        return QString::number(seconds / 3600) + QStringLiteral("小时前");
    }
    if (seconds < 7 * 86400) {
        return QString::number(seconds / 86400) + QStringLiteral("天前");
    }
    const QDate date = time.toLocalTime().date();
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

bool matchesAgenticId(const models::UserSession& session, const QString& id) {
    if (session.uuid == id) {
        return true;
    }
    if (session.detail.isEmpty()) {
        return false;
    }
    try {
        const framework::Json detail = framework::parseJson(session.detail.toStdString());
        if (detail.is_discarded() || !detail.is_object()) {
            return false;
        }
        const auto it = detail.find("uuid");
        return it != detail.end() && it->is_string() && framework::toQString(it->get<std::string>()) == id;
    } catch (...) {
        return false;
    }
}

SessionHistorySheet::SessionHistorySheet(ChatPanel& panel, std::shared_ptr<SessionManager> manager, QWidget* parent)
    : QWidget(parent), panel_(&panel), manager_(std::move(manager)) {
    setObjectName(QStringLiteral("session-history"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (manager_) {
        subscriptions_.push_back(framework::observe({&manager_->sessions(), &manager_->currentSession()}, this,
                                                    [this] { rebuild(); }));
    }
    if (const auto* server = panel.options().serverSessions) {
        subscriptions_.push_back(framework::observe(*server, this, [this] { rebuild(); }));
    }
    rebuild();
}

void SessionHistorySheet::rebuild() {
    if (!panel_) {
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    const ChatPanelOptions& options = panel_->options();
    const bool serverMode = options.serverSessions != nullptr;
    const SessionPtr current = manager_ ? manager_->currentSession().get() : nullptr;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    forkButton_ = nullptr;
    QList<QWidget*> titleParts{kit::icon(QStringLiteral("history"), colors.primary, 20),
                               kit::text(QStringLiteral("历史会话"), {.size = 16, .color = colors.onSurface,
                                                                     .weight = 600, .wrap = false}),
                               nullptr};
    auto* titleRow = new QWidget;
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(8);
    titleLayout->addWidget(titleParts[0]);
    titleLayout->addWidget(titleParts[1]);
    titleLayout->addStretch(1);
    if (!serverMode && current) {
        framework::BoxDecoration look;
        look.radii = framework::CornerRadii::all(14);
        look.fill = kit::withAlpha(colors.primary, 0.08);
        forkButton_ = new kit::Clickable(
            kit::box(kit::row({kit::icon(QStringLiteral("call_split"), colors.primary, 16),
                               kit::text(QStringLiteral("分支"), {.size = 13, .color = colors.primary, .weight = 500,
                                                                 .wrap = false})},
                              4),
                     look, framework::EdgeInsets::symmetric(10, 4)),
            [this] { pressFork(); });
        forkButton_->setObjectName(QStringLiteral("fork-button"));
        titleLayout->addWidget(forkButton_);
    }
    column->addWidget(titleRow);

    rowTitles_.clear();
    currentRow_ = -1;
    spinner_ = false;
    emptyText_ = false;
    local_.clear();
    server_.clear();
    QList<QWidget*> rows;
    if (serverMode && options.isServerSessionsLoading && options.isServerSessionsLoading()) {
        auto* spinner = new framework::ProgressCircle(28);
        spinner->setStrokeWidth(3);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        spinner_ = true;
    } else {
        if (serverMode) {
            server_ = panel_->historyServerSessions();
            for (qsizetype i = 0; i < server_.size(); ++i) {
                const bool isCurrent = current && matchesAgenticId(*server_[i], current->id);
                rows.append(serverRow(server_[i], isCurrent));
                rowTitles_.append(server_[i]->title.isEmpty() ? QStringLiteral("未命名会话") : server_[i]->title);
                if (isCurrent && currentRow_ < 0) {
                    currentRow_ = int(i);
                }
            }
        } else {
            local_ = panel_->historySessions();
            for (qsizetype i = 0; i < local_.size(); ++i) {
                const bool isCurrent = current && local_[i]->id == current->id;
                rows.append(localRow(local_[i], isCurrent));
                rowTitles_.append(local_[i]->title.isEmpty() ? QStringLiteral("未命名会话") : local_[i]->title);
                if (isCurrent) {
                    currentRow_ = int(i);
                }
            }
        }
        if (rows.isEmpty()) {
            QLabel* empty = kit::text(QStringLiteral("暂无历史会话"), {.size = 14, .color = colors.onSurfaceVariant});
            empty->setAlignment(Qt::AlignCenter);
            column->addWidget(empty);
            emptyText_ = true;
        } else {
            auto* listBody = new QWidget;
            auto* list = new QVBoxLayout(listBody);
            list->setContentsMargins(0, 0, 4, 0);
            list->setSpacing(8);
            for (QWidget* row : std::as_const(rows)) {
                list->addWidget(row);
            }
            list->addStretch(1);
            column->addWidget(transparentScroller(listBody), 1);
        }
    }
    if (rows.isEmpty()) {
        column->addStretch(1);
    }
    replaceBody(this, body_, body);
}

namespace {

QWidget* rowFrame(QWidget* content, bool current) {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration frame;
    frame.radii = framework::CornerRadii::all(12);
    if (current) {
        frame.fill = colors.primaryContainer;
        frame.border = framework::BoxBorder::uniform(colors.primary, 1.5);
    } else {
        frame.fill = colors.surfaceContainerLow;
        frame.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.6), 1);
    }
    return kit::box(content, frame, framework::EdgeInsets::symmetric(12, 10));
}

QWidget* rowContent(const QString& iconName, const QString& title, const QString& subtitle, bool current) {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration badgeLook;
    badgeLook.radii = framework::CornerRadii::all(8);
    badgeLook.fill = kit::withAlpha(current ? colors.primary : colors.onSurfaceVariant, 0.12);
    auto* badge = kit::box(kit::icon(iconName, current ? colors.primary : colors.onSurfaceVariant, 16), badgeLook,
                           framework::EdgeInsets::all(7));
    badge->setFixedSize(30, 30);
    QLabel* titleLabel = kit::text(title, {.size = 14, .color = current ? colors.primary : colors.onSurface,
                                           .weight = current ? 700 : 500, .wrap = false});
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QLabel* subtitleLabel = kit::text(subtitle, {.size = 12, .color = colors.onSurfaceVariant, .wrap = false});
    subtitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(badge);
    row->addWidget(kit::column({titleLabel, subtitleLabel}, 2), 1);
    if (current) {
        row->addWidget(kit::icon(QStringLiteral("radio_button_checked"), colors.primary, 18));
    }
    return content;
}

}  // namespace

QWidget* SessionHistorySheet::localRow(const SessionPtr& session, bool current) {
    const bool fork = session->parentId.has_value();
    const QString title = session->title.isEmpty() ? QStringLiteral("未命名会话") : session->title;
    const QString subtitle = QString::number(session->messages.size()) + QStringLiteral(" 条消息  ·  ") +
                             formatSessionDate(session->updatedAt, QDateTime::currentDateTime());
    QWidget* frame = rowFrame(rowContent(fork ? QStringLiteral("call_split") : QStringLiteral("chat_bubble_outline"),
                                         title, subtitle, current),
                              current);
    const int index = int(rowTitles_.size());
    auto* clickable = new kit::Clickable(frame, [this, index] { pressRow(index); });
    clickable->setObjectName(QStringLiteral("session-row"));
    if (!fork) {
        return clickable;
    }
    auto* indented = new QWidget;
    auto* row = new QHBoxLayout(indented);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(kit::icon(QStringLiteral("subdirectory_arrow_right"),
                             kit::withAlpha(kit::scheme().onSurfaceVariant, 0.5), 16),
                   0, Qt::AlignVCenter);
    row->addWidget(clickable, 1);
    return indented;
}

QWidget* SessionHistorySheet::serverRow(const models::UserSessionPtr& session, bool current) {
    const QString title = session->title.isEmpty() ? QStringLiteral("未命名会话") : session->title;
    const QString subtitle = !session->message.isEmpty()
                                 ? session->message.simplified()
                                 : formatSessionDate(QDateTime::fromMSecsSinceEpoch(session->createTime).toLocalTime(),
                                                     QDateTime::currentDateTime());
    const int index = int(rowTitles_.size());
    auto* clickable = new kit::Clickable(rowFrame(rowContent(QStringLiteral("chat_bubble_outline"), title, subtitle, current), current),
                                         [this, index] { pressRow(index); });
    clickable->setObjectName(QStringLiteral("session-row"));
    return clickable;
}

void SessionHistorySheet::pressRow(int index) {
    if (!panel_) {
        return;
    }
    if (!server_.isEmpty()) {
        if (index >= 0 && index < server_.size()) {
            framework::detachTask(panel_->switchToServerSession(server_[index]), QStringLiteral("switch to a server session"));
        }
        return;
    }
    if (index >= 0 && index < local_.size()) {
        framework::detachTask(panel_->switchToLocalSession(local_[index]), QStringLiteral("switch session"));
    }
}

void SessionHistorySheet::pressFork() {
    if (panel_) {
        framework::detachTask(panel_->forkSession(), QStringLiteral("fork session"));
    }
}

}  // namespace qd::tessary
