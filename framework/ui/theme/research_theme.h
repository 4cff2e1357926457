#pragma once

#include "framework/ui/theme/theme.h"

namespace qd::framework {

// The application's two themes.
struct ResearchTheme {
    static ThemeData lightTheme() { return theme(Brightness::Light); }
    static ThemeData darkTheme() { return theme(Brightness::Dark); }
};

}  // namespace qd::framework
