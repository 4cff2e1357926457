#pragma once

#include <QColor>

namespace qd::framework {

// The two shared colours the common views use directly. The main colour is the theme's seed and
// primary colour; choosing an edition may replace it (every edition uses 0xFF438AFF today), so
// read it at use, never cache it.
class AppColors {
public:
    static QColor mainColor();
    static void setMainColor(const QColor& color);
    // The theme's hint colour; never changes.
    static QColor actionColor() { return QColor::fromRgba(0xFF7BB662); }

    static constexpr quint32 kInitialMainColor = 0xFF438AFF;
};

}  // namespace qd::framework
