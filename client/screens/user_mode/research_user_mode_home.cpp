#include "client/screens/user_mode/research_user_mode_home.h"

#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/layout/clear_scroll_area.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

namespace {

const QColor kAccent(0xFF, 0xB5, 0x47);
const QColor kInk(0x1D, 0x29, 0x39);
const QColor kMuted(0x66, 0x70, 0x85);

// Runs `action` on a click; a control without one stays inert.
void connectAction(QAbstractButton* button, std::function<void()> action) {
    if (action) {
        QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    }
}

QIcon icon(const char* name, const QColor& color = Qt::white) {
    return framework::svgIcon(framework::materialIconPath(QString::fromLatin1(name)), color);
}

QLabel* label(const QString& text, int size, const QColor& color, QFont::Weight weight = QFont::Normal,
              QWidget* parent = nullptr) {
    auto* view = new QLabel(text, parent);
    QFont font = view->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    view->setFont(font);
    view->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return view;
}

// A rounded capsule with an icon and a text; inert without an action.
QPushButton* capsule(const QString& text, const char* iconName, std::function<void()> action,
                     const QString& name) {
    auto* button = new QPushButton(icon(iconName), text);
    button->setObjectName(name);
    button->setIconSize(QSize(18, 18));
    button->setCursor(action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgba(255, 255, 255, 38);"
                       " border: 1px solid rgba(255, 255, 255, 64); border-radius: 18px;"
                       " padding: 8px 16px; font-size: 14px; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 64); }"));
    connectAction(button, std::move(action));
    return button;
}

// A panel of the body: translucent white on the dark ground, rounded.
QWidget* panel(const QString& name) {
    auto* view = new QWidget;
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(
        QStringLiteral("#%1 { background: rgba(255, 255, 255, 28); border: 1px solid rgba(255, 255, "
                       "255, 40); border-radius: 24px; }")
            .arg(name));
    return view;
}

// A small cube with two eyes, drawn.
class Cube : public QWidget {
public:
    Cube(const QColor& color, int side) : color_(color) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
        const qreal eye = box.width() * 0.16;
        for (const qreal x : {0.32, 0.68}) {
            const QPointF centre(box.left() + box.width() * x, box.top() + box.height() * 0.42);
            painter.setBrush(Qt::white);
            painter.drawEllipse(centre, eye, eye);
            painter.setBrush(kInk);
            painter.drawEllipse(centre + QPointF(eye * 0.25, eye * 0.1), eye * 0.5, eye * 0.5);
        }
    }

private:
    QColor color_;
};

QWidget* sideShortcut(const QString& text, const char* iconName, std::function<void()> action) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("sideShortcut"));
    button->setText(text);
    button->setIcon(icon(iconName, kAccent));
    button->setIconSize(QSize(26, 26));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: rgba(255, 255, 255, 30);"
                       " border-radius: 16px; padding: 8px; font-size: 13px; }"));
    button->setMinimumSize(92, 84);
    connectAction(button, std::move(action));
    return button;
}

// One card of the landing content: an icon, the title on one line and the description.
QWidget* actionCard(const QString& title, const QString& description, const char* iconName,
                    std::function<void()> action, const QString& name) {
    auto* card = new QPushButton;
    card->setObjectName(name);
    card->setCursor(Qt::PointingHandCursor);
    // A button sizes itself by its text, not by the layout inside it.
    card->setFixedHeight(96);
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border: none; border-radius: 16px; }"
                                       "#%1:hover { background: #F5F8FF; }")
                            .arg(name));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* iconView = new framework::IconView(icon(iconName, QColor(0x43, 0x8A, 0xFF)), 32);
    iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(iconView, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* heading = label(title, 16, kInk, QFont::DemiBold);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(heading);
    QLabel* body = label(description, 13, kMuted);
    body->setWordWrap(true);
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(body);
    texts->addStretch();
    row->addLayout(texts, 1);
    connectAction(card, std::move(action));
    return card;
}

QPushButton* landingButton(const QString& text, std::function<void()> action, const QString& name,
                           bool primary) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        primary ? QStringLiteral("QPushButton { color: white; background: #438AFF; border: none;"
                                 " border-radius: 16px; padding: 8px 18px; }")
                : QStringLiteral("QPushButton { color: #438AFF; background: #EAF1FF; border: none;"
                                 " border-radius: 16px; padding: 8px 18px; }"));
    connectAction(button, std::move(action));
    return button;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

ResearchUserModeHome::ResearchUserModeHome(QString title, QString subtitle, bool loading,
                                           std::optional<models::UserSubject> subject,
                                           UserModeHomeActions actions, QWidget* parent)
    : QWidget(parent),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      loading_(loading),
      subject_(std::move(subject)),
      actions_(std::move(actions)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wide_ = width() >= kWideFrom;
    barSplit_ = width() >= kBarSplitFrom;
    rebuild();
}

void ResearchUserModeHome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, width(), height());
    ground.setColorAt(0, QColor(0x0B, 0x1D, 0x51));
    ground.setColorAt(1, QColor(0x1E, 0x45, 0x9C));
    painter.fillRect(rect(), ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 14));
    painter.drawEllipse(QPointF(width() * 0.88, height() * 0.12), 160, 160);
    painter.setBrush(QColor(0x7D, 0xB5, 0xFF, 30));
    painter.drawEllipse(QPointF(width() * 0.08, height() * 0.9), 200, 200);
}

void ResearchUserModeHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    const bool split = width() >= kBarSplitFrom;
    if (wide != wide_ || split != barSplit_) {
        wide_ = wide;
        barSplit_ = split;
        rebuild();
    }
}

void ResearchUserModeHome::rebuild() {
    clearLayout(layout());
    auto* column = static_cast<QVBoxLayout*>(layout());
    content_ = new QWidget(this);
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(24, 20, 24, 12);
    inner->setSpacing(16);
    inner->addWidget(buildTopBar());
    if (wide_) {
        auto* body = new QHBoxLayout;
        body->setSpacing(16);
        body->addWidget(buildLearningPanel(), 7);
        body->addWidget(buildAiPanel(), 3);
        inner->addLayout(body, 1);
    } else {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("compactBody"));
        auto* stack = new QVBoxLayout(list);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        QWidget* learning = buildLearningPanel();
        learning->setFixedHeight(520);
        stack->addWidget(learning);
        QWidget* ai = buildAiPanel();
        ai->setFixedHeight(280);
        stack->addWidget(ai);
        QScrollArea* scroll = framework::clearScrollArea(list);
        scroll->setObjectName(QStringLiteral("compactScroll"));
        inner->addWidget(scroll, 1);
    }
    inner->addWidget(buildBottomDock());
    column->addWidget(content_);
}

QWidget* ResearchUserModeHome::buildTopBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    auto* titleCapsule = capsule(title_, "local_fire_department", {}, QStringLiteral("titleCapsule"));
    titleCapsule->setIcon(icon("local_fire_department", kAccent));
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("topActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(
        capsule(QStringLiteral("刷新任务"), "history", actions_.refresh, QStringLiteral("refreshTasks")));
    row->addWidget(capsule(QStringLiteral("资源本"), "menu_book_outlined", actions_.openResources,
                           QStringLiteral("resourceBook")));
    row->addWidget(capsule(QStringLiteral("学情报告"), "insert_chart_outlined", actions_.learningReport,
                           QStringLiteral("learningReport")));
    row->addWidget(
        capsule(QStringLiteral("退出"), "lock_outline", actions_.exit, QStringLiteral("exitMode")));
    QScrollArea* scroll = framework::clearScrollArea(actions);
    scroll->setObjectName(QStringLiteral("topActionsScroll"));
    scroll->setWidgetResizable(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    actions->adjustSize();
    scroll->setFixedHeight(actions->sizeHint().height());
    scroll->setMinimumWidth(0);
    scroll->setMaximumWidth(actions->sizeHint().width());
    QBoxLayout* layout = nullptr;
    if (barSplit_) {
        layout = new QHBoxLayout(bar);
        layout->addWidget(titleCapsule);
        layout->addStretch();
        layout->addWidget(scroll, 1, Qt::AlignRight);
        // Short of room, the row scrolls from its right end.
        QTimer::singleShot(0, scroll, [scroll] {
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        });
    } else {
        layout = new QVBoxLayout(bar);
        layout->addWidget(titleCapsule, 0, Qt::AlignLeft);
        layout->addWidget(scroll, 0, Qt::AlignLeft);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return bar;
}

QWidget* ResearchUserModeHome::buildLearningPanel() {
    QWidget* view = panel(QStringLiteral("learningPanel"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(label(QStringLiteral("AI 预问诊"), 20, Qt::white, QFont::Bold));
    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("learningFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#learningFrame { background: #F2F6FF; border-radius: 20px; }"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(12, 12, 12, 12);
    if (loading_) {
        auto* progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("homeLoading"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumWidth(160);
        frameLayout->addStretch();
        frameLayout->addWidget(progress, 0, Qt::AlignCenter);
        frameLayout->addStretch();
    } else {
        frameLayout->addWidget(buildLanding());
    }
    middle->addWidget(frame, 1);
    auto* shortcuts = new QVBoxLayout;
    shortcuts->setSpacing(10);
    shortcuts->addWidget(
        sideShortcut(QStringLiteral("AI组卷\n阶段测"), "quiz_outlined", actions_.openResources));
    shortcuts->addWidget(
        sideShortcut(QStringLiteral("应用题\nAI课"), "smart_toy_outlined", actions_.preInquiry));
    shortcuts->addWidget(
        sideShortcut(QStringLiteral("计算能力\n与巧算"), "summarize_outlined", actions_.openResources));
    shortcuts->addStretch();
    auto* rocket = new framework::IconView(icon("rocket_launch_outlined", kAccent), 56);
    rocket->setObjectName(QStringLiteral("rocketMascot"));
    rocket->setAttribute(Qt::WA_TransparentForMouseEvents);
    shortcuts->addWidget(rocket, 0, Qt::AlignHCenter);
    middle->addLayout(shortcuts);
    column->addLayout(middle, 1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(label(title_, 16, Qt::white, QFont::DemiBold));
    footer->addStretch();
    footer->addWidget(
        landingButton(QStringLiteral("前往学习"), actions_.openResources, QStringLiteral("goLearn"), true));
    column->addLayout(footer);
    return view;
}

QWidget* ResearchUserModeHome::buildAiPanel() {
    auto* view = new QPushButton;
    view->setObjectName(QStringLiteral("aiPanel"));
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->setCursor(Qt::PointingHandCursor);
    view->setStyleSheet(
        QStringLiteral("#aiPanel { background: rgba(255, 255, 255, 28); border: 1px solid rgba(255, 255,"
                       " 255, 40); border-radius: 24px; }"
                       "#aiPanel:hover { background: rgba(255, 255, 255, 40); }"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto* robot = new framework::IconView(icon("smart_toy_outlined"), 56);
    robot->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(robot, 0, Qt::AlignHCenter);
    for (QLabel* text : {label(QStringLiteral("思维提优AI课"), 18, Qt::white, QFont::Bold),
                         label(QStringLiteral("按任务计划，激活实践能力"), 13, QColor(255, 255, 255, 200))}) {
        text->setAlignment(Qt::AlignHCenter);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(text);
    }
    column->addStretch();
    auto* cubes = new QHBoxLayout;
    cubes->addStretch();
    cubes->addWidget(new Cube(QColor(0xFF, 0x8A, 0x65), 40));
    cubes->addWidget(new Cube(QColor(0x4D, 0xD0, 0xA1), 52));
    cubes->addWidget(new Cube(QColor(0xFF, 0xC8, 0x57), 40));
    cubes->addStretch();
    column->addLayout(cubes);
    connectAction(view, actions_.openResources);
    return view;
}

QWidget* ResearchUserModeHome::buildBottomDock() {
    struct DockItem {
        const char* label;
        const char* icon;
        bool current;
    };
    const DockItem items[] = {{"我的", "person_outline", false},
                              {"任务", "assignment_outlined", true},
                              {"记录", "edit_note", false},
                              {"报告", "insert_chart_outlined", false},
                              {"设备", "watch_outlined", false},
                              {"资源", "menu_book_outlined", false},
                              {"AI助手", "smart_toy_outlined", false},
                              {"其他", "more_horiz", false}};
    auto* dock = new QWidget;
    dock->setObjectName(QStringLiteral("bottomDock"));
    dock->setAttribute(Qt::WA_StyledBackground);
    dock->setStyleSheet(
        QStringLiteral("#bottomDock { background: rgba(255, 255, 255, 24); border-radius: 20px; }"));
    auto* row = new QHBoxLayout(dock);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    for (const DockItem& item : items) {
        auto* button = new QToolButton(dock);
        button->setObjectName(QStringLiteral("dockItem"));
        button->setText(QString::fromUtf8(item.label));
        button->setIcon(icon(item.icon, item.current ? kAccent : QColor(255, 255, 255, 200)));
        button->setIconSize(item.current ? QSize(30, 30) : QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setStyleSheet(
            item.current ? QStringLiteral("QToolButton { color: %1; font-weight: bold; border: none;"
                                          " background: transparent; font-size: 13px; }")
                               .arg(kAccent.name())
                         : QStringLiteral("QToolButton { color: rgba(255, 255, 255, 200); border: none;"
                                          " background: transparent; font-size: 12px; }"));
        if (QString::fromUtf8(item.label) == QStringLiteral("资源")) {
            connectAction(button, actions_.openResources);
            button->setCursor(Qt::PointingHandCursor);
        }
        row->addWidget(button);
    }
    return dock;
}

QWidget* ResearchUserModeHome::buildLanding() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("landingContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* welcome = new QWidget;
    welcome->setObjectName(QStringLiteral("welcomeCard"));
    welcome->setAttribute(Qt::WA_StyledBackground);
    welcome->setStyleSheet(QStringLiteral("#welcomeCard { background: white; border-radius: 16px; }"));
    auto* welcomeColumn = new QVBoxLayout(welcome);
    welcomeColumn->setContentsMargins(18, 16, 18, 16);
    welcomeColumn->setSpacing(8);
    welcomeColumn->addWidget(label(QStringLiteral("欢迎进入用户模式"), 18, kInk, QFont::Bold));
    QLabel* note =
        label(subject_ ? QStringLiteral("当前被试为 ") + title_ + QStringLiteral(" ，可以直接继续简化页面。")
                       : QStringLiteral("先选择被试，再进入面向使用者的简化页面。"),
              13, kMuted);
    note->setObjectName(QStringLiteral("welcomeNote"));
    note->setWordWrap(true);
    welcomeColumn->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(landingButton(QStringLiteral("选择被试"), actions_.selectSubject,
                                     QStringLiteral("selectSubject"), true));
    buttons->addWidget(landingButton(QStringLiteral("打开资源库"), actions_.openResources,
                                     QStringLiteral("openResources"), false));
    if (subject_ && actions_.learningReport) {
        buttons->addWidget(landingButton(QStringLiteral("学情报告"), actions_.learningReport,
                                         QStringLiteral("landingReport"), false));
    }
    buttons->addStretch();
    welcomeColumn->addLayout(buttons);
    column->addWidget(welcome);

    auto* cards = new QGridLayout;
    cards->setSpacing(12);
    cards->addWidget(
        actionCard(QStringLiteral("AI 预问诊"),
                   subject_ ? QStringLiteral("围绕当前被试进入预问诊流程。")
                            : QStringLiteral("完成被试选择后可进入预问诊。"),
                   "smart_toy_outlined", actions_.preInquiryCard, QStringLiteral("preInquiryCard")),
        0, 0);
    cards->addWidget(
        actionCard(QStringLiteral("思维提优AI课"), QStringLiteral("按计划推进练习、回看和报告。"),
                   "rocket_launch_outlined", actions_.openResources, QStringLiteral("thinkingCard")),
        0, 1);
    cards->addWidget(
        actionCard(QStringLiteral("学习工具"), QStringLiteral("资源库、学情报告和被试管理入口统一收口。"),
                   "menu_book_outlined", actions_.openResources, QStringLiteral("toolsCard")),
        1, 0, 1, 2);
    column->addLayout(cards);
    column->addStretch();

    return framework::clearScrollArea(content);
}

}  // namespace qd::client
