#pragma once

#include "framework/ui/theme/text_style.h"

#include <QColor>
#include <QMargins>
#include <QMarginsF>
#include <QPointF>
#include <QList>

namespace qd::framework {

// Space around or inside a view, in logical pixels.
struct EdgeInsets {
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    static constexpr EdgeInsets all(qreal v) { return {v, v, v, v}; }
    static constexpr EdgeInsets symmetric(qreal horizontal, qreal vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    static constexpr EdgeInsets only(qreal left, qreal top, qreal right, qreal bottom) {
        return {left, top, right, bottom};
    }

    qreal horizontal() const { return left + right; }
    qreal vertical() const { return top + bottom; }
    QMarginsF toMarginsF() const { return {left, top, right, bottom}; }
    QMargins toMargins() const { return toMarginsF().toMargins(); }

    bool operator==(const EdgeInsets&) const = default;
};

// Corner radii, clockwise from the top left.
struct CornerRadii {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static constexpr CornerRadii all(qreal r) { return {r, r, r, r}; }
    static constexpr CornerRadii top(qreal r) { return {r, r, 0, 0}; }
    static constexpr CornerRadii left(qreal r) { return {r, 0, 0, r}; }
    static constexpr CornerRadii right(qreal r) { return {0, r, r, 0}; }

    bool isZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
    bool operator==(const CornerRadii&) const = default;
};

// A shadow cast by a box: a copy of its shape in `color`, grown by `spread`, moved by `offset` and
// blurred with `blurRadius` (the usual design-tool radius, about 1.7 standard deviations).
struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spread = 0;

    bool operator==(const BoxShadow&) const = default;
};

// A border of one colour whose four sides may differ in width.
struct BoxBorder {
    QColor color;
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    static BoxBorder uniform(const QColor& color, qreal width) { return {color, width, width, width, width}; }
    bool isNone() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const BoxBorder&) const = default;
};

// How a box is painted: shadows, then the fill inside the rounded shape, then the border on top.
struct BoxDecoration {
    QColor fill = Qt::transparent;
    BoxBorder border;
    CornerRadii radii;
    QList<BoxShadow> shadows;

    bool operator==(const BoxDecoration&) const = default;
};


}  // namespace qd::framework
