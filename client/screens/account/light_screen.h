#pragma once

#include "framework/ui/theme/theme_style_sheet.h"

#include <QWidget>

namespace qd::client {

// A sign-in screen: drawn on a fixed light backdrop, it keeps the application in the light theme
// for as long as it is shown, so its fields and texts never go light-on-light in the dark theme.
// The hold is taken before any child widget is built.
class LightScreen : public QWidget {
public:
    using QWidget::QWidget;

private:
    framework::LightThemeHold lightTheme_;
};

}  // namespace qd::client
