#include "framework/ui/theme/app_colors.h"

namespace qd::framework {

namespace {

QColor& mainColorSlot() {
    static QColor color = QColor::fromRgba(AppColors::kInitialMainColor);
    return color;
}

}  // namespace

QColor AppColors::mainColor() {
    return mainColorSlot();
}

void AppColors::setMainColor(const QColor& color) {
    mainColorSlot() = color;
}

}  // namespace qd::framework
