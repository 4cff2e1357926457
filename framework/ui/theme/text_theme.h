#pragma once

#include "framework/ui/theme/text_style.h"

namespace qd::framework {

// The fifteen type-scale styles (display, headline, title, body, label in large, medium, small).
// They hold size, weight and family only; their colour comes from the palette of the brightness.
struct TextTheme {
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle displaySmall;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    TextStyle labelSmall;

    // The standard type scale, every style in `family` (empty: the platform's default font).
    static TextTheme standard(const QString& family = {});

    bool operator==(const TextTheme&) const = default;
};

}  // namespace qd::framework
