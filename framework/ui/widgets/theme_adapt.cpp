#include "framework/ui/widgets/theme_adapt.h"

#include "framework/ui/theme/theme_style_sheet.h"

namespace qd::framework {

namespace {

bool dark() { return currentTheme().brightness == Brightness::Dark; }

}  // namespace

QColor paperColor(const QColor& color) {
    if (!dark() || !color.isValid() || color.rgb() != qRgb(255, 255, 255)) {
        return color;
    }
    QColor paper = currentTheme().colorScheme.surfaceContainerHigh;
    paper.setAlpha(color.alpha());
    return paper;
}

QColor inkColor(const QColor& color) {
    if (!dark() || !color.isValid() || color.rgb() != qRgb(0, 0, 0)) {
        return color;
    }
    return QColor(255, 255, 255, color.alpha());
}

}  // namespace qd::framework
