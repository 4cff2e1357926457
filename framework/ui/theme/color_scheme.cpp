#include "framework/ui/theme/color_scheme.h"

#include "framework/ui/theme/tonal_palette.h"

#include <cmath>

namespace qd::framework {

namespace {

enum Family { Primary, Secondary, Tertiary, Neutral, NeutralVariant, ErrorFamily };

struct RoleTone {
    QColor ColorScheme::*role;
    Family family;
    double lightTone;
    double darkTone;
};

// Tones of each role in the light and in the dark scheme.
constexpr RoleTone kRoleTones[] = {
    {&ColorScheme::primary, Primary, 40, 80},
    {&ColorScheme::onPrimary, Primary, 100, 20},
    {&ColorScheme::primaryContainer, Primary, 90, 30},
    {&ColorScheme::onPrimaryContainer, Primary, 10, 90},
    {&ColorScheme::inversePrimary, Primary, 80, 40},
    {&ColorScheme::surfaceTint, Primary, 40, 80},
    {&ColorScheme::secondary, Secondary, 40, 80},
    {&ColorScheme::onSecondary, Secondary, 100, 20},
    {&ColorScheme::secondaryContainer, Secondary, 90, 30},
    {&ColorScheme::onSecondaryContainer, Secondary, 10, 90},
    {&ColorScheme::tertiary, Tertiary, 40, 80},
    {&ColorScheme::onTertiary, Tertiary, 100, 20},
    {&ColorScheme::tertiaryContainer, Tertiary, 90, 30},
    {&ColorScheme::onTertiaryContainer, Tertiary, 10, 90},
    {&ColorScheme::error, ErrorFamily, 40, 80},
    {&ColorScheme::onError, ErrorFamily, 100, 20},
    {&ColorScheme::errorContainer, ErrorFamily, 90, 30},
    {&ColorScheme::onErrorContainer, ErrorFamily, 10, 90},
    {&ColorScheme::surface, Neutral, 98, 6},
    {&ColorScheme::onSurface, Neutral, 10, 90},
    {&ColorScheme::surfaceDim, Neutral, 87, 6},
    {&ColorScheme::surfaceBright, Neutral, 98, 24},
    {&ColorScheme::surfaceContainerLowest, Neutral, 100, 4},
    {&ColorScheme::surfaceContainerLow, Neutral, 96, 10},
    {&ColorScheme::surfaceContainer, Neutral, 94, 12},
    {&ColorScheme::surfaceContainerHigh, Neutral, 92, 17},
    {&ColorScheme::surfaceContainerHighest, Neutral, 90, 22},
    {&ColorScheme::inverseSurface, Neutral, 20, 90},
    {&ColorScheme::onInverseSurface, Neutral, 95, 20},
    {&ColorScheme::onSurfaceVariant, NeutralVariant, 30, 80},
    {&ColorScheme::outline, NeutralVariant, 50, 60},
    {&ColorScheme::outlineVariant, NeutralVariant, 80, 30},
};

}  // namespace

ColorScheme ColorScheme::fromSeed(const QColor& seed, Brightness brightness, const QColor& shadow) {
    const double hue = toLch(seed).hue;
    const TonalPalette palettes[] = {
        TonalPalette(hue, 36),                                  // primary
        TonalPalette(hue, 16),                                  // secondary
        TonalPalette(std::fmod(hue + 60.0, 360.0), 24),         // tertiary
        TonalPalette(hue, 6),                                   // neutral
        TonalPalette(hue, 8),                                   // neutral variant
        TonalPalette(toLch(QColor(0xB3, 0x26, 0x1E)).hue, 84),  // error: a fixed red
    };
    ColorScheme scheme;
    scheme.brightness = brightness;
    const bool light = brightness == Brightness::Light;
    for (const RoleTone& entry : kRoleTones) {
        scheme.*entry.role = palettes[entry.family].tone(light ? entry.lightTone : entry.darkTone);
    }
    scheme.shadow = shadow;
    scheme.scrim = QColor(0, 0, 0);
    return scheme;
}

}  // namespace qd::framework
