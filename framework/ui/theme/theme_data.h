#pragma once

#include "framework/ui/theme/brightness.h"
#include "framework/ui/theme/color_scheme.h"
#include "framework/ui/theme/crv_markdown_theme_data.h"
#include "framework/ui/theme/text_style.h"
#include "framework/ui/theme/text_theme.h"

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>

namespace qd::framework {

// Component values of the theme. Lengths are logical pixels, radii circular; elevations are the
// depth of a shadow the widget draws itself (a style sheet cannot).

struct CardTheme {
    qreal elevation = 0;
    qreal radius = 16;
    bool antiAliasedClip = true;
    QColor background;
};

struct AppBarTheme {
    QColor background;
    QColor foreground;
    qreal elevation = 0;
    QColor surfaceTint;
    bool centerTitle = false;
    TextStyle titleStyle;
};

struct ListTileTheme {
    qreal radius = 12;
    QColor iconColor;
    QMargins contentPadding{16, 8, 16, 8};
    // Gap between the leading view and the title.
    int titleGap = 5;
};

struct InputTheme {
    qreal radius = 15;
    QColor borderColor;
    QColor focusedBorderColor;
    QColor errorColor;
    bool filled = false;
    bool dense = false;
    bool collapsed = false;
};

struct IconTheme {
    int size = 20;
    QColor color;
};

struct ButtonTheme {
    qreal elevation = 0;
    QSize minimumSize;
    QMargins padding;
    qreal radius = 0;
    TextStyle label;
    QColor background;  // transparent for text and outlined buttons
    QColor foreground;
    QColor outline;  // invalid: no outline
};

struct NavigationBarTheme {
    int height = 60;
    QColor background;
    qreal elevation = 8;
    QColor shadowColor;
    QColor indicatorColor;
    qreal indicatorRadius = 12;
    int iconSize = 24;
    bool showLabels = false;
};

struct TabBarTheme {
    QColor indicatorColor;
    qreal indicatorRadius = 12;
    // The indicator fills the whole tab rather than underlining the label.
    bool indicatorFillsTab = true;
    QColor dividerColor;
    TextStyle selectedLabel;
    TextStyle unselectedLabel;
    QMargins labelPadding{16, 0, 16, 0};
};

struct DialogTheme {
    QColor background;
    qreal elevation = 8;
    qreal radius = 20;
    TextStyle title;
    TextStyle content;
};

struct BottomSheetTheme {
    QColor background;
    QColor modalBackground;
    qreal elevation = 16;
    qreal modalElevation = 16;
    // Top corners only; the bottom corners are square.
    qreal topRadius = 20;
};

struct PopupMenuTheme {
    QColor background;
    qreal radius = 12;
    qreal elevation = 6;
    TextStyle text;
};

struct SnackBarTheme {
    QColor background;
    TextStyle content;
    QColor actionText;
    QColor actionBackground;
    qreal elevation = 6;
    qreal radius = 12;
    bool floating = true;
};

struct TooltipTheme {
    QColor background;
    qreal radius = 8;
    QMargins padding{12, 8, 12, 8};
    TextStyle text;
};

struct DividerTheme {
    QColor color;
    int space = 1;
    int thickness = 1;
};

struct SliderTheme {
    int trackHeight = 4;
    bool overlay = false;
    int thumbRadius = 8;
    QColor activeTrack;
    QColor inactiveTrack;
    QColor thumb;
};

struct SearchBarTheme {
    qreal elevation = 0;
    QColor background;
    qreal radius = 12;
    TextStyle text;
    TextStyle hint;
    // Size constraints: minimum 0, no maximum.
};

struct ChipTheme {
    QColor background;
    QColor selectedBackground;
    QMargins padding{12, 8, 12, 8};
    qreal radius = 8;
    TextStyle label;
    qreal elevation = 0;
};

struct CheckboxTheme {
    QColor selectedFill;
    QColor unselectedFill;
    QColor checkColor;
    qreal radius = 6;
    QColor sideColor;
    int sideWidth = 2;
    // The tap target is the box itself, not a padded square around it.
    bool shrinkTapTarget = true;
};

struct SwitchTheme {
    QColor selectedThumb;
    QColor unselectedThumb;
    QColor selectedTrack;
    QColor unselectedTrack;
};

struct RadioTheme {
    QColor selectedFill;
    QColor unselectedFill;
};

enum class PageTransition { Zoom };

// The complete theme of one brightness. Build it with theme(); apply it with applyTheme().
struct ThemeData {
    Brightness brightness = Brightness::Light;
    ColorScheme colorScheme;
    bool useMaterial3 = true;
    // Forced on every text; empty keeps the platform's default font.
    QString fontFamily;
    QColor primaryColor;
    QColor hintColor;
    QColor scaffoldBackground;
    TextTheme textTheme;

    CardTheme card;
    AppBarTheme appBar;
    ListTileTheme listTile;
    InputTheme input;
    IconTheme icon;
    ButtonTheme elevatedButton;
    ButtonTheme filledButton;
    ButtonTheme textButton;
    ButtonTheme outlinedButton;
    NavigationBarTheme navigationBar;
    TabBarTheme tabBar;
    DialogTheme dialog;
    BottomSheetTheme bottomSheet;
    PopupMenuTheme popupMenu;
    SnackBarTheme snackBar;
    TooltipTheme tooltip;
    DividerTheme divider;
    SliderTheme slider;
    SearchBarTheme searchBar;
    ChipTheme chip;
    CheckboxTheme checkbox;
    SwitchTheme switchTheme;
    RadioTheme radio;
    PageTransition pageTransition = PageTransition::Zoom;

    // The theme's one extension.
    CrvMarkdownThemeData markdown = CrvMarkdownThemeData::light();
};

}  // namespace qd::framework
