#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QEvent>

#include <cmath>

namespace qd::framework {

namespace {

std::optional<qreal> positive(qreal v) { return v > 0 ? std::optional(v) : std::nullopt; }

QColor surfaceColor() { return currentTheme().colorScheme.surface; }

}  // namespace

BoxShadow cardShadow(const QColor& bgColor) {
    const QColor color = bgColor == QColor(Qt::white) ? QColor(0, 0, 0, 20) : bgColor;
    return {color, QPointF(0, 4), 12, 0};
}

CommonContainer::CommonContainer(QWidget* child, qreal width, Options options, QWidget* parent)
    : DecoratedBox(child, parent), options_(std::move(options)) {
    setBoxWidth(positive(width));
    refresh();
}

CommonContainer::CommonContainer(QWidget* child, qreal width, QWidget* parent)
    : CommonContainer(child, width, Options{}, parent) {}

void CommonContainer::setOptions(const Options& options) {
    options_ = options;
    refresh();
}

void CommonContainer::setSelected(bool selected) {
    options_.selected = selected;
    refresh();
}

void CommonContainer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && !options_.color) {
        refresh();
    }
    DecoratedBox::changeEvent(event);
}

void CommonContainer::refresh() {
    const Options& o = options_;
    BoxDecoration d;
    d.fill = o.color.value_or(surfaceColor());
    d.radii = o.justTopRadius ? CornerRadii::top(o.radius) : CornerRadii::all(o.radius);
    d.shadows = {cardShadow(o.bgColor)};
    if (o.noBorder) {
        d.border = {};
    } else if (o.selected) {
        d.border = {o.borderColor.value_or(AppColors::mainColor()), o.leftBorder, 1, 1, 1};
    } else {
        d.border = BoxBorder::uniform(Palette::white(), 1);
    }
    setDecoration(d);
    setMargin(EdgeInsets::all(o.margin));
    setPadding(o.paddingGeometry.value_or(EdgeInsets::all(o.padding)));
    setBoxHeight(positive(o.height));
}

StrictContainer::StrictContainer(QWidget* child, qreal width, qreal radius, Options options, QWidget* parent)
    : DecoratedBox(child, parent) {
    BoxDecoration d{Palette::white(), BoxBorder::uniform(Palette::white(), 1), CornerRadii::all(radius), {}};
    if (options.boxShadow) {
        d.shadows = {cardShadow(Qt::white)};
    }
    setDecoration(d);
    setBoxWidth(positive(width));
    setBoxHeight(positive(options.height));
    if (width > 0 && std::isinf(width)) {
        setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    }
}

TagContainer::TagContainer(QWidget* child, Options o, QWidget* parent) : DecoratedBox(child, parent) {
    // A pill: a radius larger than any tag is high, clamped to half its height when painted.
    const qreal radius = o.maxRadius ? 1e6 : o.radius;
    setDecoration({o.color.value_or(withAlpha(Palette::grey(), 0.1)),
                   {},
                   CornerRadii::all(radius),
                   {BoxShadow{withAlpha(Palette::grey(), 0.1), QPointF(0, 2), 7, 2}}});
    setReserveShadowRoom(false);
    setMargin(o.marginRight > 0 ? EdgeInsets::only(0, 0, o.marginRight, 0) : EdgeInsets::all(o.margin));
    setPadding(EdgeInsets::symmetric(10, o.padding));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TagContainer::TagContainer(const QString& text, const TextStyle& style, Options options, QWidget* parent)
    : TagContainer(new TextLabel(text, style), options, parent) {
    static_cast<TextLabel*>(child())->setMaxLines(1);
}

BorderContainer::BorderContainer(QWidget* child, Options o, QWidget* parent) : DecoratedBox(child, parent) {
    const QColor color = o.color == QColor(Qt::white) ? AppColors::mainColor() : o.color;
    setDecoration({Qt::transparent, BoxBorder::uniform(color, 1), CornerRadii::all(5), {}});
    setPadding(EdgeInsets::all(5));
    setMargin(EdgeInsets::only(0, 5, 0, 0));
    setBoxWidth(positive(o.width));
}

AssistantContainer::AssistantContainer(QWidget* child, QWidget* parent) : DecoratedBox(child, parent) {
    const QColor fill = withAlpha(Palette::grey(), 20 / 255.0);
    setDecoration({fill, BoxBorder::uniform(fill, 1), {10, 10, 10, 0}, {}});
    setPadding(EdgeInsets::all(10));
    setMargin(EdgeInsets::only(0, 10, 20, 0));
}

UserContainer::UserContainer(QWidget* child, QWidget* parent) : DecoratedBox(child, parent) {
    const QColor fill = withAlpha(AppColors::mainColor(), 200 / 255.0);
    setDecoration({fill, BoxBorder::uniform(fill, 1), {10, 10, 0, 10}, {}});
    setPadding(EdgeInsets::all(10));
    setMargin(EdgeInsets::only(20, 10, 0, 0));
}

}  // namespace qd::framework
