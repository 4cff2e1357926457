#include "client/shell/sidebar_tile_view.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace qd::client {

namespace {

constexpr int kIconSize = 24;
constexpr int kIconGap = 10;
constexpr int kLabelPoints = 18;
constexpr int kPadding = 10;
constexpr int kRadius = 8;

}  // namespace

SidebarTileView::SidebarTileView(framework::SideBarTiles tile, QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)) {
    setObjectName(QStringLiteral("sidebarTile_") + tile_.key);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont font = this->font();
    font.setPointSize(kLabelPoints);
    font.setBold(true);
    setFont(font);
    setToolTip(tile_.label);
}

void SidebarTileView::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        update();
    }
}

QSize SidebarTileView::sizeHint() const {
    const int height = qMax(kIconSize, fontMetrics().height()) + 2 * kPadding;
    return {kIconSize + kIconGap + fontMetrics().horizontalAdvance(tile_.label) + 2 * kPadding, height};
}

void SidebarTileView::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& colors = framework::currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted_ || hovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(framework::withAlpha(colors.primary, highlighted_ ? 0.16 : 0.07));
        painter.drawRoundedRect(rect(), kRadius, kRadius);
    }
    const QRect iconRect(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    const QPixmap icon = framework::tintedIcon(framework::materialIconPath(tile_.icon), iconRect.size(),
                                               framework::AppColors::mainColor(), devicePixelRatioF());
    painter.drawPixmap(iconRect.topLeft(), icon);
    painter.setPen(colors.onSurface);
    const QRect textRect = rect().adjusted(iconRect.right() + 1 + kIconGap, 0, -kPadding, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(tile_.label, Qt::ElideRight, textRect.width()));
}

void SidebarTileView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
}

void SidebarTileView::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SidebarTileView::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void SidebarTileView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

}  // namespace qd::client
