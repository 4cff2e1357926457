#pragma once

#include <QColor>

namespace qd::models {

// The traffic-light colours of the daily statistics and the device report age.
struct DeviceColors {
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
    static QColor red() { return QColor::fromRgba(0xFFF44336); }
};

}  // namespace qd::models
