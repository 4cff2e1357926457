#pragma once

#include <QColor>

namespace qd::framework {

// The plain status colours records answer for their cards (the Material primaries).
struct DisplayColors {
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor grey() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
};

}  // namespace qd::framework
