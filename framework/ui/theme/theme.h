#pragma once

// The application's look: one token set, two brightnesses.
//
//   ThemeData t = theme(Brightness::Dark);      // a fresh theme value (also ResearchTheme::darkTheme())
//   applyTheme(t);                              // QPalette + one style sheet + font on the application
//   const ThemeData& now = currentTheme();      // what applyTheme() last installed (light before that)
//
// ThemeData (theme_data.h) holds the colour scheme (`colorScheme.primary`, `.surface`,
// `.onSurface`, `.outline`, ...), the text theme (`textTheme.bodyMedium`, ... sizes and weights) and
// one struct per component with the values widgets need where a style sheet cannot reach:
// radii, paddings, elevations (shadow depth drawn by the widget), snack bar, chip, search bar,
// navigation bar, bottom sheet, switch, tab bar and dialog values, and the Markdown extension
// `markdown` (CrvMarkdownThemeData, with lerp()). AppColors::mainColor() / actionColor() are the
// two shared colours (app_colors.h).
//
// The style sheet (theme_style_sheet.h) styles plain Qt widgets directly (QPushButton, QLineEdit,
// QTextEdit, QCheckBox, QRadioButton, QSlider, QTabBar, QMenu, QToolTip, QDialog, QListView items,
// QFrame lines) and a few roles chosen by the dynamic properties in theme_style_sheet.h:
// buttons by `buttonStyle` ("filled", "text", "outlined"; none = elevated) and frames/labels by
// `themeRole` ("card", "appBar", "appBarTitle", "snackBar", "snackBarText", "chip", "searchBar",
// "navigationBar", "bottomSheet", "dialogTitle", "dialogContent"). Set the property before the
// widget is shown (or re-polish it). Widgets that paint themselves read currentTheme() and
// repaint on QEvent::PaletteChange, which applyTheme() sends to every widget.

#include "framework/ui/theme/theme_data.h"

namespace qd::framework {

// The complete theme for `brightness`, seeded from AppColors::mainColor(). Every call builds a new
// value.
ThemeData theme(Brightness brightness);

}  // namespace qd::framework
