#include "framework/ui/widgets/buttons/painted_button.h"

#include "framework/ui/widgets/box/box_painter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace qd::framework {

QList<BoxShadow> elevationShadows(qreal elevation) {
    if (elevation <= 0) {
        return {};
    }
    return {BoxShadow{QColor(0, 0, 0, 51), QPointF(0, elevation * 0.5), elevation * 1.2, 0},
            BoxShadow{QColor(0, 0, 0, 30), QPointF(0, elevation * 0.2), elevation * 0.6, 0}};
}

PaintedButton::PaintedButton(QWidget* parent) : QAbstractButton(parent), row_(new QHBoxLayout(this)) {
    row_->setSpacing(0);
    row_->setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    relayout();
}

void PaintedButton::setBoxDecoration(const BoxDecoration& decoration) {
    decoration_ = decoration;
    relayout();
    update();
}

void PaintedButton::setContentPadding(const EdgeInsets& padding) {
    padding_ = padding;
    relayout();
}

void PaintedButton::addChild(QWidget* child) {
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    child->setFocusPolicy(Qt::NoFocus);
    row_->addWidget(child, 0, Qt::AlignVCenter);
}

void PaintedButton::setMinimumBoxSize(const QSize& size) {
    minimumBox_ = size;
    updateGeometry();
}

EdgeInsets PaintedButton::shadowRoom() const {
    const EdgeInsets e = shadowExtents(decoration_.shadows);
    return {std::ceil(e.left), std::ceil(e.top), std::ceil(e.right), std::ceil(e.bottom)};
}

QRectF PaintedButton::boxRect() const {
    const EdgeInsets r = shadowRoom();
    return QRectF(rect()).adjusted(r.left, r.top, -r.right, -r.bottom);
}

void PaintedButton::relayout() {
    const EdgeInsets r = shadowRoom();
    row_->setContentsMargins(QMarginsF(r.left + padding_.left, r.top + padding_.top, r.right + padding_.right,
                                       r.bottom + padding_.bottom)
                                 .toMargins());
    updateGeometry();
}

QSize PaintedButton::sizeHint() const {
    const EdgeInsets r = shadowRoom();
    const QSize content = row_->sizeHint();
    const QSize room(int(r.horizontal()), int(r.vertical()));
    return content.expandedTo(minimumBox_ + room);
}

QSize PaintedButton::minimumSizeHint() const { return sizeHint(); }

void PaintedButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration d = decoration_;
    if (!isEnabled()) {
        d.shadows.clear();
        if (d.fill.alpha() > 0) {
            d.fill = QColor(0, 0, 0, 31);
        }
    }
    const QRectF box = boxRect();
    paintBox(painter, box, d);
    if (isEnabled() && (isDown() || underMouse())) {
        QColor o = overlay_;
        o.setAlphaF(isDown() ? 0.12F : 0.06F);
        painter.fillPath(roundedPath(box, d.radii), o);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(box.adjusted(1, 1, -1, -1), d.radii));
    }
}

}  // namespace qd::framework
