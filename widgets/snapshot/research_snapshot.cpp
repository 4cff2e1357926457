#include "widgets/snapshot/research_snapshot.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/observable.h"
#include "framework/models/common/time_format.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/user_data/user_task.h"
#include "framework/models/user_data/user_task_with_undone_cnt.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/lists/list_nav_widget.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/task_api.h"
#include "models/api/user_api.h"
#include "models/stores/user_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::widgets {

Q_LOGGING_CATEGORY(lcSnapshot, "quillondesk.widgets.snapshot")

using framework::UserTask;

namespace {

constexpr int kNarrowWidth = 600;
const QColor kMain(0xFF438AFF);

framework::TextLabel* label(const QString& text, qreal size, int weight, const QColor& color, int maxLines = 0) {
    auto* view = new framework::TextLabel(text, framework::TextStyle{{}, size, weight, color});
    if (maxLines > 0) {
        view->setMaxLines(maxLines);
    }
    return view;
}

QString titleOf(const UserTask& task) {
    return task.text.isEmpty() ? task.title : task.text;
}

}  // namespace

// --- AppNavigationBar -------------------------------------------------------------------------

AppNavigationBar::AppNavigationBar(int index, std::function<void(int)> onTap, QList<SnapshotTab> items,
                                   QWidget* parent)
    : QWidget(parent), index_(index), onTap_(std::move(onTap)), items_(std::move(items)) {
    setFixedHeight(70);
    setCursor(Qt::PointingHandCursor);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        setToolTip(QString());  // the label stays a hidden badge
    }
}

QRectF AppNavigationBar::slot(int position) const {
    const qreal width = qreal(this->width()) / qMax<qsizetype>(1, items_.size());
    return QRectF(position * width, 0, width, height());
}

void AppNavigationBar::tap(int position) {
    if (position >= 0 && position < items_.size() && onTap_) {
        onTap_(position);
    }
}

void AppNavigationBar::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < items_.size(); ++i) {
        if (slot(i).contains(event->position())) {
            tap(i);
            return;
        }
    }
}

void AppNavigationBar::paintEvent(QPaintEvent*) {
    const auto& colors = framework::currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor behind = colors.secondaryContainer.isValid() ? colors.secondaryContainer : colors.secondary;
    behind.setAlphaF(0.72);
    painter.fillRect(rect(), behind);
    // The bar with a notch around the raised button of the selected tab.
    const QRectF selected = slot(index_);
    QPainterPath bar;
    bar.addRect(QRectF(0, 20, width(), height() - 20));
    QPainterPath notch;
    notch.addEllipse(selected.center() + QPointF(0, -8), 30, 30);
    painter.fillPath(bar.subtracted(notch), colors.surface);
    for (int i = 0; i < items_.size(); ++i) {
        const QRectF area = slot(i);
        const bool isSelected = i == index_;
        const QPointF centre = isSelected ? area.center() + QPointF(0, -8) : area.center() + QPointF(0, 10);
        if (isSelected) {
            painter.setBrush(kMain);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(centre, 24, 24);
        }
        const QIcon icon = framework::svgIcon(items_[i].iconPath, isSelected ? Qt::white : colors.secondary);
        icon.paint(&painter, QRect(int(centre.x() - 12), int(centre.y() - 12), 24, 24));
    }
}

// --- TaskSnapshotCard -------------------------------------------------------------------------

TaskSnapshotCard::TaskSnapshotCard(std::shared_ptr<UserTask> task, std::function<void(qint64)> onDeleted,
                                   std::function<void(qint64, int)> onStatusChanged, qint64 now,
                                   std::shared_ptr<models::TaskApi> api, QWidget* parent)
    : QWidget(parent), task_(std::move(task)), onDeleted_(std::move(onDeleted)),
      onStatusChanged_(std::move(onStatusChanged)), api_(std::move(api)) {
    setObjectName(QStringLiteral("taskSnapshotCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#taskSnapshotCard { background: white; border-radius: 20px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* first = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/image_not_found.png"))
                           .scaledToWidth(48, Qt::SmoothTransformation));
    picture->setFixedWidth(48);
    first->addWidget(picture);
    first->addSpacing(15);
    auto* texts = new QVBoxLayout;
    texts->addWidget(label(titleOf(*task_), 16, 700, Qt::black, 1));
    texts->addWidget(label(task_->description, 14, 400, Qt::gray, 2));
    first->addLayout(texts, 1);
    auto* status = new QHBoxLayout;
    const QString text = statusText(*task_, now);
    if (task_->status == 3) {
        status->addWidget(new framework::IconView(
            framework::svgIcon(QStringLiteral(":/assets/icons/material/check_circle.svg"), QColor(0x4C, 0xAF, 0x50)),
            18));
        status->addSpacing(5);
    }
    auto* tag = label(text, 13, 400, task_->status == 6 ? QColor(0xFF, 0x98, 0x00) : QColor(Qt::gray));
    tag->setObjectName(QStringLiteral("statusTag"));
    status->addWidget(tag);
    first->addLayout(status);
    first->addSpacing(10);
    if (task_->status == 6) {
        auto* review = new QToolButton;
        review->setObjectName(QStringLiteral("reviewTask"));
        review->setIcon(framework::svgIcon(QStringLiteral(":/assets/icons/material/rate_review_outline.svg"), Qt::gray));
        connect(review, &QToolButton::clicked, this, &TaskSnapshotCard::askRelease);
        first->addWidget(review);
        first->addSpacing(10);
    }
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("deleteTask"));
    remove->setIcon(framework::appIcon(framework::AppIcon::deleteOutline, Qt::gray));
    connect(remove, &QToolButton::clicked, this, &TaskSnapshotCard::askDelete);
    first->addWidget(remove);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addSpacing(63);
    QColor accent(0xFF, 0xAB, 0x40);
    accent.setAlpha(40);
    framework::TagContainer::Options options;
    options.color = accent;
    options.radius = 1;
    second->addWidget(new framework::TagContainer(task_->typeName(),
                                                  framework::TextStyle{{}, 12, 700, QColor(0xC1, 0x91, 0x1B)}, options));
    second->addStretch(1);
    second->addWidget(label(timeRange(*task_), 12, 400, Qt::gray));
    column->addLayout(second);
}

QString TaskSnapshotCard::statusText(const UserTask& task, qint64 now) {
    const QString todo = task.type == 7 ? QStringLiteral("已完成%1次").arg(task.finishTimer) : QStringLiteral("待完成");
    switch (task.status) {
        case 1:
        case 2:
            return task.deadlineTime > 0 && task.deadlineTime < now ? QStringLiteral("已过期") : todo;
        case 3:
            return QStringLiteral("已完成");
        case 4:
            return QStringLiteral("已过期");
        case 6:
            return QStringLiteral("待审核");
        default:
            return todo;
    }
}

QString TaskSnapshotCard::timeRange(const UserTask& task) {
    const QString pattern = QStringLiteral("MM/dd HH:mm");
    const QString end = task.deadlineTime > 0
                            ? framework::formatTime(task.deadlineTime, QStringLiteral("/"), pattern) + QStringLiteral(" 有效")
                            : QStringLiteral("长期有效");
    return framework::formatTime(task.createTime, QStringLiteral("/"), pattern) + QStringLiteral(" - ") + end;
}

void TaskSnapshotCard::askDelete() {
    framework::ConfirmOptions options;
    options.dialogType = framework::DialogType::error;
    options.confirm = [self = QPointer(this)] {
        if (self) {
            self->deleteTask();
        }
    };
    framework::showConfirm(this, QStringLiteral("确定删除 %1？").arg(titleOf(*task_)), options);
}

void TaskSnapshotCard::askRelease() {
    framework::ConfirmOptions options;
    options.dialogType = framework::DialogType::warning;
    options.confirm = [self = QPointer(this)] {
        if (self) {
            self->releaseTask();
        }
    };
    framework::showConfirm(this, QStringLiteral("确定下发 %1？").arg(titleOf(*task_)), options);
}

QCoro::Task<> TaskSnapshotCard::deleteTask() {
    const auto task = task_;
    const auto api = api_;
    const auto onDeleted = onDeleted_;
    try {
        co_await api->changeUserTaskStatus(task->id, 0);
    } catch (const std::exception&) {
        co_return;  // recorded by the client; the card stays
    }
    framework::Application::toast(QStringLiteral("删除成功"));
    if (onDeleted) {
        onDeleted(task->id);
    }
}

QCoro::Task<> TaskSnapshotCard::releaseTask() {
    const auto task = task_;
    const auto api = api_;
    const auto onStatusChanged = onStatusChanged_;
    try {
        co_await api->changeUserTaskStatus(task->id, 1);
    } catch (const std::exception&) {
        co_return;
    }
    framework::Application::toast(QStringLiteral("下发成功"));
    task->status = 1;
    if (onStatusChanged) {
        onStatusChanged(task->id, 1);
    }
}

// --- TaskResearchScreen -----------------------------------------------------------------------

TaskResearchScreen::TaskResearchScreen(qint64 userId, qint64 groupId, QString projectName, Services services,
                                       QWidget* parent)
    : QWidget(parent), userId_(userId), groupId_(groupId), projectName_(std::move(projectName)),
      services_(std::move(services)), clock_(services_.clock ? services_.clock : &framework::Clock::system()) {
    setObjectName(QStringLiteral("taskResearchScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#taskResearchScreen { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #A7E7FF, stop:1 #01ED51); }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(40, 0, 0, 0);
    auto* name = label(projectName_, 21, 700, QColor(0x11, 0x11, 0x11), 1);
    name->setFixedHeight(40);
    head->addWidget(name, 1);
    column->addLayout(head);
    column->addSpacing(10);
    framework::Application::on(QStringLiteral("needRefreshTask"),
                               framework::EventListener(this, &TaskResearchScreen::onNeedRefresh), {.multi = true});
    if (services_.userStore) {
        categories_ = observe(services_.userStore->navCategories(), this, [this] { rebuild(); });
    }
    rebuild();
    pending_.push_back(clock_->callAfter(0, this, [this] { refresh(); }));
}

TaskResearchScreen::~TaskResearchScreen() {
    framework::Application::off(QStringLiteral("needRefreshTask"),
                                framework::EventListener(this, &TaskResearchScreen::onNeedRefresh));
}

void TaskResearchScreen::onNeedRefresh() {
    std::erase_if(pending_, [](const framework::TimerHandle& handle) { return !handle.isActive(); });
    pending_.push_back(clock_->callAfter(200, this, [this] { refresh(); }));
}

void TaskResearchScreen::refresh() {
    load();
}

QCoro::Task<> TaskResearchScreen::load() {
    ++loads_;
    QPointer<TaskResearchScreen> self(this);
    const auto api = services_.userApi;
    try {
        const auto reply = co_await api->queryUserTaskPageWithUndoneCnt(groupId_, framework::Config::productLine, userId_);
        if (!self || !reply || !reply->result.result) {
            co_return;
        }
        tasks_.clear();
        for (const UserTask& task : *reply->result.result) {
            tasks_.append(std::make_shared<UserTask>(task));
        }
        rebuild();
    } catch (const std::exception&) {
        if (self) {
            qCWarning(lcSnapshot) << "查询任务失败";
        }
    }
}

bool TaskResearchScreen::endsWithBlank() const {
    return blank_ != nullptr;
}

void TaskResearchScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (builtNarrow_ != (width() < kNarrowWidth)) {
        rebuild();
    }
}

void TaskResearchScreen::rebuild() {
    builtNarrow_ = width() < kNarrowWidth;
    if (panel_) {
        panel_->hide();
        panel_->deleteLater();
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("snapshotPanel"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#snapshotPanel { background: #FFF9EA; border-top-left-radius: 25px; "
                                          "border-top-right-radius: 25px; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qint64 now = clock_->nowMs();
    if (!tasks_.isEmpty()) {
        column->addSpacing(20);
        auto* heading = label(QStringLiteral("我的任务"), 22, 700, Qt::black, 1);
        heading->setObjectName(QStringLiteral("myTasks"));
        auto* headingRow = new QHBoxLayout;
        headingRow->setContentsMargins(20, 0, 0, 0);
        headingRow->addWidget(heading);
        column->addLayout(headingRow);
        for (const auto& task : tasks_) {
            auto* card = new TaskSnapshotCard(
                task,
                [this](qint64 id) {
                    tasks_.removeIf([id](const auto& t) { return t->id == id; });
                    rebuild();
                },
                [this](qint64, int) { rebuild(); }, now, services_.taskApi);
            auto* wrap = new QHBoxLayout;
            wrap->setContentsMargins(10, 5, 10, 5);
            wrap->addWidget(card);
            column->addLayout(wrap);
        }
    }
    if (services_.userStore && !services_.userStore->navCategories().get().isEmpty()) {
        for (const framework::NavCategory& category : services_.userStore->navCategories().get()) {
            column->addWidget(new framework::ListNavWidget(category, {}));
        }
    }
    column->addStretch(1);
    blank_ = nullptr;
    if (builtNarrow_) {
        blank_ = new QWidget;
        blank_->setFixedHeight(60);
        column->addWidget(blank_);
    }
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    panel_ = area;
    layout()->addWidget(area);
    area->lower();  // beneath an open dialog's overlay
}

// --- ResearchSnapshot -------------------------------------------------------------------------

ResearchSnapshot::ResearchSnapshot(qint64 userId, qint64 groupId, QString projectName,
                                   TaskResearchScreen::Services services, DataTabFactory dataTab, QWidget* parent)
    : QWidget(parent), userId_(userId), groupId_(groupId), projectName_(std::move(projectName)),
      services_(std::move(services)), dataTab_(std::move(dataTab)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

void ResearchSnapshot::select(int index) {
    index_ = index;
    rebuild();
}

void ResearchSnapshot::rebuild() {
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    if (bar_) {
        bar_->hide();
        bar_->deleteLater();
    }
    if (index_ == 0) {
        body_ = new TaskResearchScreen(userId_, groupId_, projectName_, services_);
    } else if (index_ == 1 && dataTab_) {
        body_ = dataTab_(userId_);
    } else {
        body_ = new QWidget;
    }
    bar_ = new AppNavigationBar(index_, [this](int position) { select(position); },
                                {{QStringLiteral(":/assets/icons/material/home_outline.svg"),
                                  QStringLiteral("首页"), QStringLiteral("home")},
                                 {QStringLiteral(":/assets/icons/material/trending_up.svg"), QStringLiteral("数据集"),
                                  QStringLiteral("dataFlow")}});
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(body_, 1);
    column->addWidget(bar_);
    bar_->lower();  // beneath an open dialog's overlay
    body_->lower();
}

}  // namespace qd::widgets
