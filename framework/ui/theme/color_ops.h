#pragma once

#include <QColor>

namespace qd::framework {

// `color` with its opacity replaced by `alpha` (0 to 1).
inline QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Channel-wise linear interpolation of two colours (alpha included), each channel rounded and
// kept within 0..255 since `t` may lie outside 0..1.
QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace qd::framework
