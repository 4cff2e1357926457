#include "framework/ui/theme/color_ops.h"

#include <algorithm>
#include <cmath>

namespace qd::framework {

namespace {

int lerpChannel(int a, int b, double t) {
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

}  // namespace

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
                  lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

}  // namespace qd::framework
