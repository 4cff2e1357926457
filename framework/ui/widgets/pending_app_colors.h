#pragma once

#include <QColor>

namespace qd::framework {

// Stand-in until the theme lands.
struct AppColors {
    static QColor mainColor() { return QColor::fromRgba(0xFF438AFF); }
    static QColor actionColor() { return QColor::fromRgba(0xFF7BB662); }
};

}  // namespace qd::framework
