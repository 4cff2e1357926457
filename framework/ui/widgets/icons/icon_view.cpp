#include "framework/ui/widgets/icons/icon_view.h"

#include <QPainter>

#include <cmath>

namespace qd::framework {

IconView::IconView(const QIcon& icon, qreal size, QWidget* parent) : QWidget(parent), icon_(icon) {
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void IconView::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    icon_.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

}  // namespace qd::framework
