#include "framework/ui/widgets/group_button/group_button_item.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace qd::framework {

namespace {

// The raised button's own padding when no fixed size is given.
constexpr EdgeInsets kRaisedButtonPadding = EdgeInsets::symmetric(24, 12);

}  // namespace

GroupButtonItem::GroupButtonItem(const QString& text, const GroupButtonOptions& options, QWidget* parent)
    : QAbstractButton(parent), options_(options) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void GroupButtonItem::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void GroupButtonItem::setDisabledLook(bool disabled) {
    if (disabled_ != disabled) {
        disabled_ = disabled;
        setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

QColor GroupButtonItem::fillColor() const {
    if (disabled_) {
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(0.12F);
        return c;
    }
    if (selected_) {
        return options_.selectedBackgroundColor.value_or(options_.selectedColor);
    }
    return currentTheme().elevatedButton.background;
}

std::optional<QColor> GroupButtonItem::borderColor() const {
    if (disabled_) {
        return std::nullopt;
    }
    if (selected_) {
        return options_.selectedBorderColor ? options_.selectedBorderColor : options_.unselectedBorderColor;
    }
    return options_.unselectedBorderColor;
}

TextStyle GroupButtonItem::labelStyle() const {
    if (disabled_) {
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(0.38F);
        return {{}, 14, 500, c};
    }
    return selected_ ? options_.selectedTextStyle : options_.unselectedTextStyle;
}

const QList<BoxShadow>& GroupButtonItem::shadows() const {
    static const QList<BoxShadow> none;
    if (disabled_) {
        return none;
    }
    return selected_ ? options_.selectedShadow : options_.unselectedShadow;
}

EdgeInsets GroupButtonItem::buttonPadding() const {
    return options_.buttonHeight || options_.buttonWidth ? EdgeInsets{} : kRaisedButtonPadding;
}

EdgeInsets GroupButtonItem::shadowRoom() const {
    const EdgeInsets a = shadowExtents(options_.selectedShadow);
    const EdgeInsets b = shadowExtents(options_.unselectedShadow);
    return {std::ceil(std::max(a.left, b.left)), std::ceil(std::max(a.top, b.top)), std::ceil(std::max(a.right, b.right)),
            std::ceil(std::max(a.bottom, b.bottom))};
}

QSize GroupButtonItem::sizeHint() const {
    const QFontMetricsF selected(options_.selectedTextStyle.applyTo(font()));
    const QFontMetricsF unselected(options_.unselectedTextStyle.applyTo(font()));
    const qreal textWidth = std::max(selected.horizontalAdvance(text()), unselected.horizontalAdvance(text()));
    const qreal textHeight = std::max(selected.height(), unselected.height());
    const EdgeInsets pad = buttonPadding();
    const EdgeInsets room = shadowRoom();
    qreal w = options_.buttonWidth.value_or(textWidth + options_.textPadding.horizontal() + pad.horizontal());
    qreal h = options_.buttonHeight.value_or(textHeight + options_.textPadding.vertical() + pad.vertical());
    return {int(std::ceil(w + room.horizontal())), int(std::ceil(h + room.vertical()))};
}

void GroupButtonItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const EdgeInsets room = shadowRoom();
    const QRectF box = QRectF(rect()).adjusted(room.left, room.top, -room.right, -room.bottom);
    BoxDecoration decoration;
    decoration.fill = fillColor();
    decoration.radii = CornerRadii::all(options_.borderRadius.value_or(0));
    decoration.shadows = shadows();
    if (const auto border = borderColor()) {
        decoration.border = BoxBorder::uniform(*border, 1);
    }
    paintBox(painter, box, decoration);
    if (!disabled_ && (isDown() || underMouse())) {
        QColor overlay = labelStyle().color;
        overlay.setAlphaF(isDown() ? 0.12F : 0.08F);
        painter.fillPath(roundedPath(box, decoration.radii), overlay);
    }
    const EdgeInsets pad = buttonPadding();
    const QRectF content = box.adjusted(pad.left + options_.textPadding.left, pad.top + options_.textPadding.top,
                                        -pad.right - options_.textPadding.right,
                                        -pad.bottom - options_.textPadding.bottom);
    const TextStyle style = labelStyle();
    painter.setFont(style.applyTo(font()));
    painter.setPen(inkColor(style.color));
    const QString shown = QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, std::max<qreal>(0, content.width()) + 1);
    Qt::Alignment align = options_.textAlign;
    if (!(align & Qt::AlignVertical_Mask)) {
        align |= Qt::AlignVCenter;
    }
    painter.drawText(content, int(align) | Qt::TextSingleLine, shown);
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(box.adjusted(1, 1, -1, -1), decoration.radii));
    }
}

}  // namespace qd::framework
