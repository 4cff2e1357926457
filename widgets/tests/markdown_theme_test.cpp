#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "widgets/markdown/gpt_markdown_theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qd::widgets {
namespace {

using framework::Brightness;
using Data = GptMarkdownThemeData;

GptMarkdownThemeData of(Brightness b) {
    return Data::fromTheme(framework::theme(b));
}

struct ColorRow {
    const char* name;
    QColor Data::*field;
    quint32 light;
    quint32 dark;
};

const ColorRow kColors[] = {
    {"pageColor", &Data::pageColor, 0xFFF6F1E8, 0xFF18181B},
    {"tableBackgroundColor", &Data::tableBackgroundColor, 0xFFFFFCF8, 0xFF232328},
    {"codeHeaderColor", &Data::codeHeaderColor, 0xFFF0E8DE, 0xFF2A2A31},
    {"raisedColor", &Data::raisedColor, 0xFFFFFFFF, 0xFF2E2E36},
    {"tableBorderColor", &Data::tableBorderColor, 0xFFD9CFC1, 0x14FFFFFF},
    {"quoteBorderColor", &Data::quoteBorderColor, 0xFFE9DED1, 0x0DFFFFFF},
    {"accentColor", &Data::accentColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"accentTintColor", &Data::accentTintColor, 0x1F8F6BA7, 0x1FB68BC9},
    {"primaryTextColor", &Data::primaryTextColor, 0xFF231F20, 0xFFF2E7CF},
    {"bodyTextColor", &Data::bodyTextColor, 0xFF403A39, 0xFFD7D7D7},
    {"secondaryTextColor", &Data::secondaryTextColor, 0xFF6B625E, 0xFF9A9AA3},
    {"tertiaryTextColor", &Data::tertiaryTextColor, 0xFF8B837B, 0xFF7D7D86},
    {"highlightColor", &Data::highlightColor, 0x1F8F6BA7, 0x26B68BC9},
    {"codeBackgroundColor", &Data::codeBackgroundColor, 0xFFF3EEE7, 0xFF202026},
    {"codeTextColor", &Data::codeTextColor, 0xFF2C2A2A, 0xFFD6D3D1},
    {"mutedTextColor", &Data::mutedTextColor, 0xFF7F786F, 0xFF8D8D96},
    {"codeBorderColor", &Data::codeBorderColor, 0xFFE3D9CE, 0x0FFFFFFF},
    {"tableHeaderColor", &Data::tableHeaderColor, 0xFFF1EBE2, 0xFF2B2B31},
    {"tableStripeColor", &Data::tableStripeColor, 0xFFF8F4EE, 0x05FFFFFF},
    {"tableGridColor", &Data::tableGridColor, 0xFFE1D7CA, 0x12FFFFFF},
    {"quoteBackgroundColor", &Data::quoteBackgroundColor, 0xFFFAF7F2, 0x142A2A31},
    {"quoteBarColor", &Data::quoteBarColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"calloutBackgroundColor", &Data::calloutBackgroundColor, 0xFFF7F2EA, 0x18232A31},
    {"calloutBorderColor", &Data::calloutBorderColor, 0xFFDCCFBF, 0x22FFFFFF},
    {"noteColor", &Data::noteColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"tipColor", &Data::tipColor, 0xFFB07D35, 0xFFF0D7A0},
    {"warningColor", &Data::warningColor, 0xFFC06D2C, 0xFFE7B15E},
    {"importantColor", &Data::importantColor, 0xFFB04A4A, 0xFFE57A7A},
    {"bulletColor", &Data::bulletColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"listNumberColor", &Data::listNumberColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"ruleColor", &Data::ruleColor, 0xFFD9CFC1, 0x14FFFFFF},
    {"linkColor", &Data::linkColor, 0xFF8F6BA7, 0xFFB68BC9},
    {"linkHoverColor", &Data::linkHoverColor, 0xFF6E4D87, 0xFFE0BDF0},
};

TEST(MarkdownTheme, ColoursPerBrightness) {
    const Data light = of(Brightness::Light);
    const Data dark = of(Brightness::Dark);
    for (const ColorRow& row : kColors) {
        EXPECT_EQ(light.*(row.field), QColor::fromRgba(row.light)) << row.name;
        EXPECT_EQ(dark.*(row.field), QColor::fromRgba(row.dark)) << row.name;
    }
    EXPECT_EQ(light.brightness, Brightness::Light);
    EXPECT_EQ(dark.brightness, Brightness::Dark);
    EXPECT_EQ(light.ruleThickness, 1.0);
    EXPECT_EQ(dark.ruleThickness, 1.0);
    EXPECT_EQ(light.rulePadding, QMarginsF());
}

struct StyleRow {
    const char* name;
    MdTextStyle Data::*field;
    // The palette colour the style takes, its line height, weight (0: the base's) and italic.
    QColor Data::*color;
    qreal height;
    int weight;
    bool italic;
    qreal size;
};

const StyleRow kStyles[] = {
    {"heading1Style", &Data::heading1Style, &Data::primaryTextColor, 1.12, 600, false, 32},
    {"heading2Style", &Data::heading2Style, &Data::accentColor, 1.16, 600, false, 28},
    {"heading3Style", &Data::heading3Style, &Data::primaryTextColor, 1.2, 600, false, 24},
    {"heading4Style", &Data::heading4Style, &Data::primaryTextColor, 1.28, 600, false, 22},
    {"heading5Style", &Data::heading5Style, &Data::secondaryTextColor, 1.3, 500, false, 16},
    {"heading6Style", &Data::heading6Style, &Data::tertiaryTextColor, 1.3, 500, false, 14},
    {"bodyStyle", &Data::bodyStyle, &Data::bodyTextColor, 1.7, 400, false, 16},
    {"quoteStyle", &Data::quoteStyle, &Data::secondaryTextColor, 1.75, 400, true, 16},
    {"codeStyle", &Data::codeStyle, &Data::codeTextColor, 1.6, 400, false, 14},
    {"labelStyle", &Data::labelStyle, &Data::primaryTextColor, 1.35, 600, false, 14},
    {"tableCellStyle", &Data::tableCellStyle, &Data::bodyTextColor, 1.65, 400, false, 14},
    {"listNumberStyle", &Data::listNumberStyle, &Data::accentColor, 1.7, 600, false, 16},
};

TEST(MarkdownTheme, TextStylesPerBrightness) {
    for (Brightness b : {Brightness::Light, Brightness::Dark}) {
        const Data d = of(b);
        for (const StyleRow& row : kStyles) {
            const MdTextStyle& s = d.*(row.field);
            EXPECT_EQ(s.color, d.*(row.color)) << row.name;
            EXPECT_DOUBLE_EQ(s.height.value_or(0), row.height) << row.name;
            EXPECT_EQ(s.fontWeight.value_or(0), row.weight) << row.name;
            EXPECT_EQ(s.italic.value_or(false), row.italic) << row.name;
            EXPECT_DOUBLE_EQ(s.fontSize.value_or(0), row.size) << row.name;
        }
        EXPECT_EQ(d.codeStyle.fontFamily, QStringLiteral("JetBrainsMono"));
        EXPECT_DOUBLE_EQ(d.heading1Style.letterSpacing.value_or(0), -0.2);
    }
}

TEST(MarkdownTheme, LerpSwitchesBrightnessAtHalf) {
    const Data light = of(Brightness::Light);
    const Data dark = of(Brightness::Dark);
    EXPECT_EQ(light.lerp(dark, 0.49).brightness, Brightness::Light);
    EXPECT_EQ(light.lerp(dark, 0.5).brightness, Brightness::Dark);
    EXPECT_EQ(light.lerp(dark, std::nan("")).brightness, Brightness::Dark);
    EXPECT_EQ(light.lerp(std::nullopt, 0.7), light);
    EXPECT_EQ(light.lerp(dark, 0.0), light);
    EXPECT_EQ(light.lerp(dark, 1.0), dark);
    const Data half = light.lerp(dark, 0.5);
    EXPECT_EQ(half.pageColor, framework::lerpColor(light.pageColor, dark.pageColor, 0.5));
}

TEST(MarkdownTheme, LookupOutsideAScopeGivesEqualDataInAnotherObject) {
    framework::applyTheme(framework::theme(Brightness::Light));
    const auto scoped = std::make_shared<const Data>(of(Brightness::Light));
    const GptMarkdownTheme scope(scoped);
    EXPECT_EQ(GptMarkdownTheme::of(&scope), scoped);
    const auto outside = GptMarkdownTheme::of(nullptr);
    EXPECT_NE(outside, scoped);
    EXPECT_EQ(*outside, *scoped);
    EXPECT_TRUE(GptMarkdownTheme(outside).updateShouldNotify(scope));
}

}  // namespace
}  // namespace qd::widgets
