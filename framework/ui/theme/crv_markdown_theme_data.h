#pragma once

#include "framework/ui/theme/brightness.h"
#include "framework/ui/theme/color_ops.h"

#include <QColor>

#include <optional>

namespace qd::framework {

// Style values for Markdown views, carried by the theme and interpolated when the theme animates.
// Immutable.
class CrvMarkdownThemeData {
public:
    CrvMarkdownThemeData(QColor backgroundColor, QColor borderColor, QColor secondaryBackgroundColor,
                         QColor secondaryBorderColor, QColor mutedTextColor, QColor tertiaryBackgroundColor,
                         QColor faintBackgroundColor, double blockQuoteBorderWidth = 3,
                         double bodyLineHeight = 1.6, double headingLineHeight = 1.3);

    static CrvMarkdownThemeData light();
    static CrvMarkdownThemeData dark();
    static CrvMarkdownThemeData of(Brightness brightness) {
        return brightness == Brightness::Dark ? dark() : light();
    }

    QColor secondaryBackgroundColor() const { return secondaryBackgroundColor_; }
    QColor secondaryBorderColor() const { return secondaryBorderColor_; }
    QColor mutedTextColor() const { return mutedTextColor_; }
    QColor backgroundColor() const { return backgroundColor_; }
    QColor borderColor() const { return borderColor_; }
    double blockQuoteBorderWidth() const { return blockQuoteBorderWidth_; }
    QColor tertiaryBackgroundColor() const { return tertiaryBackgroundColor_; }
    QColor faintBackgroundColor() const { return faintBackgroundColor_; }
    double headingLineHeight() const { return headingLineHeight_; }
    double bodyLineHeight() const { return bodyLineHeight_; }

    // The value at fraction `t` (not clamped) between this and `other`; this value itself when
    // there is no other. Colours interpolate channel by channel, reals linearly.
    CrvMarkdownThemeData lerp(const std::optional<CrvMarkdownThemeData>& other, double t) const;

    bool operator==(const CrvMarkdownThemeData&) const = default;

private:
    QColor secondaryBackgroundColor_;
    QColor secondaryBorderColor_;
    QColor mutedTextColor_;
    QColor backgroundColor_;
    QColor borderColor_;
    double blockQuoteBorderWidth_;
    QColor tertiaryBackgroundColor_;
    QColor faintBackgroundColor_;
    double headingLineHeight_;
    double bodyLineHeight_;
};

}  // namespace qd::framework
