#include "framework/ui/widgets/toast/toast_host.h"

#include "framework/core/application.h"
#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::framework {

namespace {

const QString kToastEvent = QStringLiteral("toast");

}  // namespace

ToastView::ToastView(const QString& text, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(appIconPixmap(AppIcon::infoRounded, 24, Palette::white(), devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    label_ = new TextLabel(text, {{}, 16, 500, Palette::white()}, this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMaxLines(4);
    row->addWidget(label_, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("toastClose"));
    close->setIcon(appIcon(AppIcon::close, Palette::white()));
    close->setIconSize(QSize(18, 18));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("关闭"));
    close_ = close;
    row->addWidget(close_, 0, Qt::AlignVCenter);
    connect(close_, &QAbstractButton::clicked, this, &ToastView::closeRequested);
    setAccessibleName(text);
}

QString ToastView::text() const { return label_->text(); }

void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()).adjusted(8, 2, -8, -6),
             {Palette::blueAccent(), {}, CornerRadii::all(12), {BoxShadow{QColor(0, 0, 0, 40), QPointF(0, 2), 4, 0}}});
}

ToastHost::ToastHost(QWidget* window, Clock& clock) : QWidget(window), clock_(clock), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("toastHost"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    column_->setAlignment(Qt::AlignTop);
    window->installEventFilter(this);
    hide();
}

ToastHost::~ToastHost() {
    if (listening_) {
        Application::off(kToastEvent, EventListener(this, &ToastHost::onToastEvent));
    }
}

void ToastHost::listenToBus() {
    if (!listening_) {
        Application::on(kToastEvent, EventListener(this, &ToastHost::onToastEvent));
        listening_ = true;
    }
}

void ToastHost::onToastEvent(const QVariant& argument) { showToast(argument.toString()); }

bool ToastHost::showToast(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    const qint64 now = clock_.nowMs();
    const auto last = lastShown_.constFind(text);
    if (last != lastShown_.constEnd() && now - *last < kRepeatIntervalMs) {
        return false;
    }
    lastShown_.insert(text, now);
    auto* toast = new ToastView(text, this);
    connect(toast, &ToastView::closeRequested, this, [this, toast] { closeToast(toast); });
    column_->addWidget(toast);
    show();
    raise();
    place();
    // Slides in from the window's end edge.
    auto* slide = new QPropertyAnimation(toast, "pos", toast);
    const QPoint target = toast->pos();
    slide->setStartValue(target + QPoint(kWidth, 0));
    slide->setEndValue(target);
    slide->setDuration(kAnimationMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    QPointer<ToastView> guard(toast);
    timers_.emplace_back(guard, clock_.callAfter(kShowMs, toast, [this, guard] {
        if (guard) {
            closeToast(guard);
        }
    }));
    return true;
}

QList<ToastView*> ToastHost::toasts() const { return findChildren<ToastView*>(Qt::FindDirectChildrenOnly); }

void ToastHost::closeToast(ToastView* toast) {
    column_->removeWidget(toast);
    toast->hide();
    toast->deleteLater();
    std::erase_if(timers_, [toast](const auto& entry) { return entry.first.isNull() || entry.first == toast; });
    if (column_->count() == 0) {
        hide();
    }
    place();
}

void ToastHost::place() {
    QWidget* window = parentWidget();
    const int available = std::max(0, window->height() - kTopMargin - kBottomMargin);
    const int wanted = column_->sizeHint().height();
    setGeometry(window->width() - kWidth, kTopMargin, kWidth, std::min(available, wanted));
    raise();
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qd::framework
