#include "framework/ui/widgets/lists/busy_overlay.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/palette_colors.h"

#include <QEvent>
#include <QPainter>

namespace qd::framework {

namespace {

constexpr qreal kCard = 100;
constexpr qreal kSpace = 25;

}  // namespace

CustomProgressIndicatorWidget::CustomProgressIndicatorWidget(QWidget* parent)
    : QWidget(parent), circle_(new ProgressCircle(kCard - 2 * kSpace, this)) {
    Q_ASSERT(parent != nullptr);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    circle_->move(QPointF(cardRect().topLeft() + QPointF(kSpace, kSpace)).toPoint());
    raise();
}

QRectF CustomProgressIndicatorWidget::cardRect() const {
    return {QPointF(width() / 2.0 - kCard / 2, height() / 2.0 - kCard / 2), QSizeF(kCard, kCard)};
}

bool CustomProgressIndicatorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        circle_->move(QPointF(cardRect().topLeft() + QPointF(kSpace, kSpace)).toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void CustomProgressIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(0x64696969));
    painter.fillPath(roundedPath(cardRect(), CornerRadii::all(10)), currentTheme().dialog.background);
}

}  // namespace qd::framework
