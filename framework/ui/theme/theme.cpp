#include "framework/ui/theme/theme.h"

#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/color_ops.h"

namespace qd::framework {

namespace {

QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

const QColor kWhite = argb(0xFFFFFFFF);
const QColor kBlack = argb(0xFF000000);
const QColor kBlack87 = QColor(0, 0, 0, 221);
const QColor kBlack12 = argb(0x1F000000);
const QColor kTransparent = argb(0x00000000);
const QColor kGrey600 = argb(0xFF757575);
const QColor kGrey800 = argb(0xFF424242);
const QColor kGrey200 = argb(0xFFEEEEEE);
const QColor kGrey400 = argb(0xFFBDBDBD);
const QColor kGrey300 = argb(0xFFE0E0E0);

struct RoleOverride {
    QColor ColorScheme::*role;
    quint32 value;
};

// The light scheme's own roles; primary is the main colour and is set apart.
constexpr RoleOverride kLightOverrides[] = {
    {&ColorScheme::onPrimary, 0xFFFFFFFF},
    {&ColorScheme::primaryContainer, 0xFFDCE9FF},
    {&ColorScheme::onPrimaryContainer, 0xFF1D4FA6},
    {&ColorScheme::surface, 0xFFEAF1FF},
    {&ColorScheme::surfaceContainerLowest, 0xFFFFFFFF},
    {&ColorScheme::surfaceContainerLow, 0xFFF2F6FF},
    {&ColorScheme::surfaceContainer, 0xFFEAF1FF},
    {&ColorScheme::surfaceContainerHigh, 0xFFE3EDFF},
    {&ColorScheme::surfaceContainerHighest, 0xFFD8E7FF},
    {&ColorScheme::onSurface, 0xFF1A2332},
    {&ColorScheme::onSurfaceVariant, 0xFF4A5568},
    {&ColorScheme::outline, 0xFFD1D9E6},
    {&ColorScheme::outlineVariant, 0xFFE8EDF3},
};

ColorScheme schemeFor(Brightness brightness, const QColor& main) {
    ColorScheme scheme = ColorScheme::fromSeed(main, brightness, kBlack12);
    if (brightness == Brightness::Light) {
        scheme.primary = main;
        for (const RoleOverride& entry : kLightOverrides) {
            scheme.*entry.role = argb(entry.value);
        }
    }
    return scheme;
}

// A text style of the theme: explicit size, weight and colour, with the platform font applied.
TextStyle style(qreal size, int weight, const QColor& color = QColor()) {
    return withDefaultFont(TextStyle{QString(), size, weight, color});
}

ButtonTheme button(qreal elevation, QSize minimumSize, QMargins padding, qreal radius, TextStyle label,
                   QColor background, QColor foreground, QColor outline = QColor()) {
    return ButtonTheme{elevation,        minimumSize, padding,    radius,
                       std::move(label), background,  foreground, outline};
}

}  // namespace

ThemeData theme(Brightness brightness) {
    const bool light = brightness == Brightness::Light;
    const auto pick = [light](const QColor& lightValue, const QColor& darkValue) {
        return light ? lightValue : darkValue;
    };
    const QColor main = AppColors::mainColor();
    const QColor text = pick(kBlack87, kWhite);

    ThemeData t;
    t.brightness = brightness;
    t.colorScheme = schemeFor(brightness, main);
    const ColorScheme& scheme = t.colorScheme;
    t.useMaterial3 = true;
    t.fontFamily = platformDefaultFontFamily();
    t.primaryColor = main;
    t.hintColor = AppColors::actionColor();
    t.scaffoldBackground = pick(argb(0xFFEAF1FF), argb(0xFF121212));
    t.textTheme = TextTheme::standard(t.fontFamily);

    t.card = CardTheme{0, 16, true, scheme.surfaceContainerLow};
    t.appBar = AppBarTheme{
        pick(argb(0xFFEAF1FF), argb(0xFF1E1E1E)), text, 0, kTransparent, false, style(20, 600, text)};
    t.listTile = ListTileTheme{12, scheme.onSurface, QMargins(16, 8, 16, 8), 5};
    t.input = InputTheme{15, scheme.outline, scheme.primary, scheme.error, false, false, false};
    t.icon = IconTheme{20, scheme.onSurface};

    t.elevatedButton = button(2, QSize(64, 48), QMargins(24, 12, 24, 12), 12, style(16, 600),
                              scheme.surfaceContainerLow, scheme.primary);
    t.filledButton = button(0, QSize(64, 48), QMargins(24, 12, 24, 12), 12, style(16, 600), scheme.primary,
                            scheme.onPrimary);
    t.textButton =
        button(0, QSize(64, 40), QMargins(12, 8, 12, 8), 16, style(16, 500), kTransparent, scheme.primary);
    t.outlinedButton = button(0, QSize(56, 36), QMargins(12, 6, 12, 6), 10, style(14, 600), kTransparent,
                              scheme.primary, main);

    t.navigationBar = NavigationBarTheme{
        60,   pick(kWhite, argb(0xFF1E1E1E)), 8, withAlpha(kBlack, 0.1), scheme.secondaryContainer, 12, 24,
        false};
    t.tabBar = TabBarTheme{
        argb(0xFFD8E7FF),      12, true, kTransparent, style(16, 600, main), style(16, 500, kGrey600),
        QMargins(16, 0, 16, 0)};
    t.dialog = DialogTheme{pick(kWhite, argb(0xFF1E1E1E)), 8, 20, style(20, 700, text), style(16, 400, text)};
    t.bottomSheet =
        BottomSheetTheme{pick(kWhite, argb(0xFF1E1E1E)), pick(kWhite, argb(0xFF1E1E1E)), 16, 16, 20};
    t.popupMenu = PopupMenuTheme{pick(kWhite, argb(0xFF2C2C2C)), 12, 6, style(16, 400, text)};
    t.snackBar = SnackBarTheme{pick(argb(0xFF323232), kWhite),
                               style(16, 400, pick(kWhite, kBlack)),
                               main,
                               kTransparent,
                               6,
                               12,
                               true};
    t.tooltip = TooltipTheme{pick(kGrey800, kGrey200), 8, QMargins(12, 8, 12, 8),
                             style(14, 400, pick(kWhite, kBlack))};
    t.divider = DividerTheme{pick(argb(0xFFE0E0E0), argb(0xFF2C2C2C)), 1, 1};
    t.slider = SliderTheme{4, false, 8, scheme.primary, scheme.surfaceContainerHighest, scheme.primary};
    t.searchBar = SearchBarTheme{0, pick(argb(0xFFEAF1FF), kGrey800), 12, style(16, 400, text),
                                 style(16, 400, pick(kGrey600, kGrey400))};
    t.chip = ChipTheme{pick(argb(0xFFEAF1FF), kGrey800),
                       withAlpha(main, 0.2),
                       QMargins(12, 8, 12, 8),
                       8,
                       style(14, 400, text),
                       0};
    t.checkbox = CheckboxTheme{main, pick(kWhite, argb(0xFF2C2C2C)), kWhite, 6, kBlack, 2, true};
    t.switchTheme = SwitchTheme{main, kGrey400, withAlpha(main, 0.5), kGrey300};
    t.radio = RadioTheme{main, kGrey400};
    t.pageTransition = PageTransition::Zoom;
    t.markdown = CrvMarkdownThemeData::of(brightness);
    return t;
}

}  // namespace qd::framework
