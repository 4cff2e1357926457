#include "framework/ui/widgets/box/decorated_box.h"

#include "framework/ui/widgets/box/box_painter.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::framework {

DecoratedBox::DecoratedBox(QWidget* child, QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setSpacing(0);
    setChild(child);
    relayout();
}

void DecoratedBox::setChild(QWidget* child) {
    if (child_ == child) {
        return;
    }
    delete child_;
    child_ = child;
    if (child_ != nullptr) {
        layout_->addWidget(child_);
    }
}

void DecoratedBox::setDecoration(const BoxDecoration& decoration) {
    decoration_ = decoration;
    relayout();
    update();
}

void DecoratedBox::setMargin(const EdgeInsets& margin) {
    margin_ = margin;
    relayout();
}

void DecoratedBox::setPadding(const EdgeInsets& padding) {
    padding_ = padding;
    relayout();
}

void DecoratedBox::setReserveShadowRoom(bool reserve) {
    reserveShadowRoom_ = reserve;
    relayout();
}

void DecoratedBox::setBoxWidth(std::optional<qreal> width) {
    boxWidth_ = width;
    relayout();
}

void DecoratedBox::setBoxHeight(std::optional<qreal> height) {
    boxHeight_ = height;
    relayout();
}

EdgeInsets DecoratedBox::outerInsets() const {
    if (!reserveShadowRoom_) {
        return margin_;
    }
    const EdgeInsets reach = shadowExtents(decoration_.shadows);
    auto side = [](qreal margin, qreal shadow) { return std::max(margin, std::ceil(shadow)); };
    return {side(margin_.left, reach.left), side(margin_.top, reach.top), side(margin_.right, reach.right),
            side(margin_.bottom, reach.bottom)};
}

QRectF DecoratedBox::boxRect() const {
    const EdgeInsets o = outerInsets();
    return QRectF(rect()).adjusted(o.left, o.top, -o.right, -o.bottom);
}

void DecoratedBox::relayout() {
    const EdgeInsets o = outerInsets();
    const BoxBorder& b = decoration_.border;
    const bool border = !b.isNone();
    const QMarginsF inner(o.left + padding_.left + (border ? b.left : 0), o.top + padding_.top + (border ? b.top : 0),
                          o.right + padding_.right + (border ? b.right : 0),
                          o.bottom + padding_.bottom + (border ? b.bottom : 0));
    layout_->setContentsMargins(inner.toMargins());
    const int maxSize = QWIDGETSIZE_MAX;
    if (boxWidth_ && std::isfinite(*boxWidth_)) {
        setFixedWidth(int(std::lround(*boxWidth_ + o.horizontal())));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(maxSize);
    }
    if (boxHeight_ && std::isfinite(*boxHeight_)) {
        setFixedHeight(int(std::lround(*boxHeight_ + o.vertical())));
    } else {
        setMinimumHeight(0);
        setMaximumHeight(maxSize);
    }
    updateGeometry();
}

void DecoratedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBox(painter, boxRect(), decoration_);
}

}  // namespace qd::framework
