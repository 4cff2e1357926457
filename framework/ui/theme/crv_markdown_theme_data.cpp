#include "framework/ui/theme/crv_markdown_theme_data.h"

namespace qd::framework {

namespace {

double lerpReal(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

CrvMarkdownThemeData::CrvMarkdownThemeData(QColor backgroundColor, QColor borderColor,
                                           QColor secondaryBackgroundColor, QColor secondaryBorderColor,
                                           QColor mutedTextColor, QColor tertiaryBackgroundColor,
                                           QColor faintBackgroundColor, double blockQuoteBorderWidth,
                                           double bodyLineHeight, double headingLineHeight)
    : secondaryBackgroundColor_(secondaryBackgroundColor),
      secondaryBorderColor_(secondaryBorderColor),
      mutedTextColor_(mutedTextColor),
      backgroundColor_(backgroundColor),
      borderColor_(borderColor),
      blockQuoteBorderWidth_(blockQuoteBorderWidth),
      tertiaryBackgroundColor_(tertiaryBackgroundColor),
      faintBackgroundColor_(faintBackgroundColor),
      headingLineHeight_(headingLineHeight),
      bodyLineHeight_(bodyLineHeight) {}

CrvMarkdownThemeData CrvMarkdownThemeData::light() {
    return CrvMarkdownThemeData(QColor::fromRgba(0xFFF6F8FA), QColor::fromRgba(0xFFD0D7DE),
                                QColor::fromRgba(0xFFF0F2F5), QColor::fromRgba(0xFFE1E4E8),
                                QColor::fromRgba(0xFF57606A), QColor::fromRgba(0xFFF6F8FA),
                                QColor::fromRgba(0xFFFAFBFC));
}

CrvMarkdownThemeData CrvMarkdownThemeData::dark() {
    return CrvMarkdownThemeData(QColor::fromRgba(0xFF1E1E2E), QColor::fromRgba(0xFF45475A),
                                QColor::fromRgba(0xFF313244), QColor::fromRgba(0xFF45475A),
                                QColor::fromRgba(0xFFA6ADC8), QColor::fromRgba(0xFF181825),
                                QColor::fromRgba(0xFF1E1E2E));
}

CrvMarkdownThemeData CrvMarkdownThemeData::lerp(const std::optional<CrvMarkdownThemeData>& other,
                                                double t) const {
    if (!other) {
        return *this;
    }
    return CrvMarkdownThemeData(lerpColor(backgroundColor_, other->backgroundColor_, t),
                                lerpColor(borderColor_, other->borderColor_, t),
                                lerpColor(secondaryBackgroundColor_, other->secondaryBackgroundColor_, t),
                                lerpColor(secondaryBorderColor_, other->secondaryBorderColor_, t),
                                lerpColor(mutedTextColor_, other->mutedTextColor_, t),
                                lerpColor(tertiaryBackgroundColor_, other->tertiaryBackgroundColor_, t),
                                lerpColor(faintBackgroundColor_, other->faintBackgroundColor_, t),
                                lerpReal(blockQuoteBorderWidth_, other->blockQuoteBorderWidth_, t),
                                lerpReal(bodyLineHeight_, other->bodyLineHeight_, t),
                                lerpReal(headingLineHeight_, other->headingLineHeight_, t));
}

}  // namespace qd::framework
