#pragma once

#include <QColor>

namespace qd::framework {

// The plain status colours records answer for their cards (the Material primaries).
struct DisplayColors {
    static QColor red() { return QColor::fromRgba(0xFFF44336); }
    static QColor amber() { return QColor::fromRgba(0xFFFFC107); }
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor grey() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
    static QColor purple() { return QColor::fromRgba(0xFF9C27B0); }
    static QColor indigo() { return QColor::fromRgba(0xFF3F51B5); }
    static QColor black() { return QColor::fromRgba(0xFF000000); }
};

}  // namespace qd::framework
