#pragma once

#include "framework/ui/theme/theme_data.h"

#include <QPalette>
#include <QString>

namespace qd::framework {

// Dynamic property choosing a push button's look: "filled", "text" or "outlined"; unset is the
// raised (elevated) button.
inline constexpr char kButtonStyleProperty[] = "buttonStyle";
// Dynamic property naming a frame's or label's role in the theme (see theme.h for the roles).
inline constexpr char kThemeRoleProperty[] = "themeRole";

// The palette of `theme`: window = scaffold background, text = on-surface, highlight = primary,
// base = the lowest surface container, tool tips and placeholders as the theme says; disabled
// text at 38% of the on-surface colour.
QPalette themePalette(const ThemeData& theme);

// The one application style sheet of `theme`.
QString themeStyleSheet(const ThemeData& theme);

// Installs `theme` on the running QApplication: Fusion style (the same drawing on every host),
// the palette, the style sheet and the forced font family; remembers it for currentTheme().
void applyTheme(const ThemeData& theme);

// The theme last installed with applyTheme(); the light theme before the first call.
const ThemeData& currentTheme();

// Keeps the application in the light theme while it lives, whatever applyTheme() is asked for
// meanwhile; the theme last asked for comes back when the last hold ends. Screens drawn on fixed
// light backdrops (the sign-in screens) hold it, so their fields never turn light-on-light.
class LightThemeHold {
public:
    LightThemeHold();
    ~LightThemeHold();
    LightThemeHold(const LightThemeHold&) = delete;
    LightThemeHold& operator=(const LightThemeHold&) = delete;

    // Whether any hold is alive.
    static bool active();
};

}  // namespace qd::framework
