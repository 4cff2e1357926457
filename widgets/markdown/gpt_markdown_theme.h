#pragma once

#include "framework/ui/theme/brightness.h"
#include "widgets/markdown/md_text_style.h"

#include <QColor>
#include <QMarginsF>

#include <memory>
#include <optional>

namespace qd::framework {
struct ThemeData;
}

namespace qd::widgets {

// The palette and text styles of the Markdown renderer, derived from the application theme: warm
// paper tones in the light theme, near-black with translucent white borders in the dark one.
// Immutable; one rendering reads one object throughout.
struct GptMarkdownThemeData {
    framework::Brightness brightness = framework::Brightness::Light;
    QColor pageColor;
    QColor tableBackgroundColor;
    QColor codeHeaderColor;
    QColor raisedColor;
    QColor tableBorderColor;
    QColor quoteBorderColor;
    QColor accentColor;
    QColor accentTintColor;
    QColor primaryTextColor;
    QColor bodyTextColor;
    QColor secondaryTextColor;
    QColor tertiaryTextColor;
    QColor highlightColor;
    QColor codeBackgroundColor;
    QColor codeTextColor;
    QColor mutedTextColor;
    QColor codeBorderColor;
    QColor tableHeaderColor;
    QColor tableStripeColor;
    QColor tableGridColor;
    QColor quoteBackgroundColor;
    QColor quoteBarColor;
    QColor calloutBackgroundColor;
    QColor calloutBorderColor;
    QColor noteColor;
    QColor tipColor;
    QColor warningColor;
    QColor importantColor;
    QColor bulletColor;
    QColor listNumberColor;
    MdTextStyle heading1Style;
    MdTextStyle heading2Style;
    MdTextStyle heading3Style;
    MdTextStyle heading4Style;
    MdTextStyle heading5Style;
    MdTextStyle heading6Style;
    MdTextStyle bodyStyle;
    MdTextStyle quoteStyle;
    MdTextStyle codeStyle;
    MdTextStyle labelStyle;
    MdTextStyle tableCellStyle;
    MdTextStyle listNumberStyle;
    qreal ruleThickness = 1.0;
    QColor ruleColor;
    QMarginsF rulePadding;
    QColor linkColor;
    QColor linkHoverColor;

    // The data for an application theme.
    static GptMarkdownThemeData fromTheme(const framework::ThemeData& theme);
    // This data when `other` is absent; otherwise every value interpolated at `t`. Brightness is
    // this data's below 0.5, the other's from 0.5 on (and when `t` is not a number).
    GptMarkdownThemeData lerp(const std::optional<GptMarkdownThemeData>& other, double t) const;

    const MdTextStyle& headingStyle(int level) const;

    bool operator==(const GptMarkdownThemeData&) const = default;
};

// The scope through which one rendering publishes its theme data to every component.
class GptMarkdownTheme {
public:
    // The scope's data when there is one, else fresh data for the installed application theme.
    static std::shared_ptr<const GptMarkdownThemeData> of(const GptMarkdownTheme* scope);

    explicit GptMarkdownTheme(std::shared_ptr<const GptMarkdownThemeData> data) : data_(std::move(data)) {}
    const std::shared_ptr<const GptMarkdownThemeData>& data() const { return data_; }
    // Whether dependants must rebuild: the data object is another one.
    bool updateShouldNotify(const GptMarkdownTheme& old) const { return data_ != old.data_; }

private:
    std::shared_ptr<const GptMarkdownThemeData> data_;
};

// The monospaced family of code text and the family of formulas, mapped to the installed fonts.
inline constexpr const char* kCodeFontFamily = "JetBrainsMono";
inline constexpr const char* kFormulaFontFamily = "Main";
// Registers the two families above as substitutions of the installed fonts (idempotent).
void registerMarkdownFonts();

}  // namespace qd::widgets
