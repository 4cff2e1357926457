#include "widgets/card/card_parts.h"

#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::widgets {

CardBand::CardBand(QGradientStops stops, qreal radius, bool themed, QWidget* parent)
    : QWidget(parent),
      stops_(std::move(stops)),
      radius_(radius),
      themed_(themed),
      row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
}

QGradientStops CardBand::lightBlueStops() {
    QColor blue = QColor::fromRgba(0xFFECF3FF);
    blue.setAlphaF(0.9f);
    QColor white(Qt::white);
    white.setAlphaF(0.9f);
    return {{0.0, blue}, {0.5, white}, {1.0, QColor(Qt::white)}};
}

void CardBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    const bool dark = framework::currentTheme().brightness == framework::Brightness::Dark;
    for (const auto& [at, color] : stops_) {
        QColor shown = color;
        if (themed_ && dark) {
            shown = color.rgb() == qRgb(255, 255, 255)
                        ? framework::paperColor(color)
                        : framework::currentTheme().colorScheme.surfaceContainerHighest;
            shown.setAlpha(color.alpha());
        }
        gradient.setColorAt(at, shown);
    }
    painter.fillPath(framework::roundedPath(QRectF(rect()), {0, 0, radius_, radius_}), gradient);
}

QWidget* fixedGap(int width, int height, QWidget* parent) {
    auto* gap = new QWidget(parent);
    gap->setFixedSize(width, height);
    return gap;
}

QVBoxLayout* bareColumn(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QScrollArea* verticalScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

framework::CommonContainer* cardBox(QWidget* owner, QWidget* content, qreal width, qreal margin,
                                    bool selected, qreal leftBorder, std::optional<QColor> fill) {
    framework::CommonContainer::Options box;
    box.radius = 15;
    box.padding = 0;
    box.margin = margin;
    box.selected = selected;
    box.noBorder = !selected;
    box.leftBorder = leftBorder;
    box.color = fill;
    auto* container = new framework::CommonContainer(content, width, box, owner);
    bareColumn(owner)->addWidget(container);
    return container;
}

}  // namespace qd::widgets
