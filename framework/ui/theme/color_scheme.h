#pragma once

#include "framework/ui/theme/brightness.h"

#include <QColor>

namespace qd::framework {

// The colour roles every view draws with. `fromSeed` derives a whole scheme from one colour in the
// tonal-spot manner: the primary family keeps the seed's hue at a moderate chroma, secondary is a
// muted version of it, tertiary turns the hue by 60 degrees, the neutrals are nearly grey, and
// each role takes a fixed tone of its family (light and dark schemes use mirrored tones).
struct ColorScheme {
    Brightness brightness = Brightness::Light;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceDim;
    QColor surfaceBright;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;
    QColor inverseSurface;
    QColor onInverseSurface;
    QColor inversePrimary;
    QColor surfaceTint;

    // A scheme generated from `seed` for `brightness`; `shadow` is taken as given.
    static ColorScheme fromSeed(const QColor& seed, Brightness brightness,
                                const QColor& shadow = QColor(0, 0, 0));

    bool operator==(const ColorScheme&) const = default;
};

}  // namespace qd::framework
