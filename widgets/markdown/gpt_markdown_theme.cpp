#include "widgets/markdown/gpt_markdown_theme.h"

#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include <QFont>

#include <cmath>

namespace qd::widgets {

namespace {

using framework::Brightness;

MdTextStyle resolveStyle(const framework::TextStyle& base, QColor color, qreal height,
                         const QString& fontFamily = {}, std::optional<bool> italic = {},
                         std::optional<int> fontWeight = {}, std::optional<qreal> letterSpacing = {}) {
    MdTextStyle s;
    s.fontFamily = fontFamily.isEmpty() ? base.fontFamily : fontFamily;
    s.fontSize = base.fontSize;
    s.fontWeight = fontWeight ? fontWeight : std::optional<int>(base.fontWeight);
    s.italic = italic;
    s.color = color;
    s.height = height;
    s.letterSpacing = letterSpacing;
    return s;
}

QColor c(quint32 argb) {
    return QColor::fromRgba(argb);
}

}  // namespace

GptMarkdownThemeData GptMarkdownThemeData::fromTheme(const framework::ThemeData& theme) {
    const bool dark = theme.colorScheme.brightness == Brightness::Dark;
    const auto pick = [dark](quint32 light, quint32 darkValue) { return c(dark ? darkValue : light); };
    GptMarkdownThemeData d;
    d.brightness = theme.colorScheme.brightness;
    d.pageColor = pick(0xFFF6F1E8, 0xFF18181B);
    d.tableBackgroundColor = pick(0xFFFFFCF8, 0xFF232328);
    d.codeHeaderColor = pick(0xFFF0E8DE, 0xFF2A2A31);
    d.raisedColor = pick(0xFFFFFFFF, 0xFF2E2E36);
    d.tableBorderColor = pick(0xFFD9CFC1, 0x14FFFFFF);
    d.quoteBorderColor = pick(0xFFE9DED1, 0x0DFFFFFF);
    d.accentColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.accentTintColor = pick(0x1F8F6BA7, 0x1FB68BC9);
    d.primaryTextColor = pick(0xFF231F20, 0xFFF2E7CF);
    d.bodyTextColor = pick(0xFF403A39, 0xFFD7D7D7);
    d.secondaryTextColor = pick(0xFF6B625E, 0xFF9A9AA3);
    d.tertiaryTextColor = pick(0xFF8B837B, 0xFF7D7D86);
    d.highlightColor = pick(0x1F8F6BA7, 0x26B68BC9);
    d.codeBackgroundColor = pick(0xFFF3EEE7, 0xFF202026);
    d.codeTextColor = pick(0xFF2C2A2A, 0xFFD6D3D1);
    d.mutedTextColor = pick(0xFF7F786F, 0xFF8D8D96);
    d.codeBorderColor = pick(0xFFE3D9CE, 0x0FFFFFFF);
    d.tableHeaderColor = pick(0xFFF1EBE2, 0xFF2B2B31);
    d.tableStripeColor = pick(0xFFF8F4EE, 0x05FFFFFF);
    d.tableGridColor = pick(0xFFE1D7CA, 0x12FFFFFF);
    d.quoteBackgroundColor = pick(0xFFFAF7F2, 0x142A2A31);
    d.quoteBarColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.calloutBackgroundColor = pick(0xFFF7F2EA, 0x18232A31);
    d.calloutBorderColor = pick(0xFFDCCFBF, 0x22FFFFFF);
    d.noteColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.tipColor = pick(0xFFB07D35, 0xFFF0D7A0);
    d.warningColor = pick(0xFFC06D2C, 0xFFE7B15E);
    d.importantColor = pick(0xFFB04A4A, 0xFFE57A7A);
    d.bulletColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.listNumberColor = pick(0xFF8F6BA7, 0xFFB68BC9);

    const framework::TextTheme& t = theme.textTheme;
    d.heading1Style = resolveStyle(t.headlineLarge, d.primaryTextColor, 1.12, {}, {}, 600, -0.2);
    d.heading2Style = resolveStyle(t.headlineMedium, d.accentColor, 1.16, {}, {}, 600);
    d.heading3Style = resolveStyle(t.headlineSmall, d.primaryTextColor, 1.2, {}, {}, 600);
    d.heading4Style = resolveStyle(t.titleLarge, d.primaryTextColor, 1.28, {}, {}, 600);
    d.heading5Style = resolveStyle(t.titleMedium, d.secondaryTextColor, 1.3, {}, {}, 500);
    d.heading6Style = resolveStyle(t.titleSmall, d.tertiaryTextColor, 1.3, {}, {}, 500);
    d.bodyStyle = resolveStyle(t.bodyLarge, d.bodyTextColor, 1.7);
    d.quoteStyle = resolveStyle(t.bodyLarge, d.secondaryTextColor, 1.75, {}, true);
    d.codeStyle = resolveStyle(t.bodyMedium, d.codeTextColor, 1.6, QString::fromLatin1(kCodeFontFamily));
    d.labelStyle = resolveStyle(t.titleSmall, d.primaryTextColor, 1.35, {}, {}, 600);
    d.tableCellStyle = resolveStyle(t.bodyMedium, d.bodyTextColor, 1.65);
    d.listNumberStyle = resolveStyle(t.bodyLarge, d.accentColor, 1.7, {}, {}, 600);
    d.ruleThickness = 1.0;
    d.ruleColor = pick(0xFFD9CFC1, 0x14FFFFFF);
    d.rulePadding = QMarginsF();
    d.linkColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.linkHoverColor = pick(0xFF6E4D87, 0xFFE0BDF0);
    return d;
}

GptMarkdownThemeData GptMarkdownThemeData::lerp(const std::optional<GptMarkdownThemeData>& other,
                                                double t) const {
    if (!other) {
        return *this;
    }
    const GptMarkdownThemeData& o = *other;
    GptMarkdownThemeData d;
    d.brightness = t < 0.5 ? brightness : o.brightness;
    const auto col = [t](const QColor& a, const QColor& b) { return framework::lerpColor(a, b, t); };
    const auto sty = [t](const MdTextStyle& a, const MdTextStyle& b) { return lerpStyle(a, b, t); };
    d.pageColor = col(pageColor, o.pageColor);
    d.tableBackgroundColor = col(tableBackgroundColor, o.tableBackgroundColor);
    d.codeHeaderColor = col(codeHeaderColor, o.codeHeaderColor);
    d.raisedColor = col(raisedColor, o.raisedColor);
    d.tableBorderColor = col(tableBorderColor, o.tableBorderColor);
    d.quoteBorderColor = col(quoteBorderColor, o.quoteBorderColor);
    d.accentColor = col(accentColor, o.accentColor);
    d.accentTintColor = col(accentTintColor, o.accentTintColor);
    d.primaryTextColor = col(primaryTextColor, o.primaryTextColor);
    d.bodyTextColor = col(bodyTextColor, o.bodyTextColor);
    d.secondaryTextColor = col(secondaryTextColor, o.secondaryTextColor);
    d.tertiaryTextColor = col(tertiaryTextColor, o.tertiaryTextColor);
    d.highlightColor = col(highlightColor, o.highlightColor);
    d.codeBackgroundColor = col(codeBackgroundColor, o.codeBackgroundColor);
    d.codeTextColor = col(codeTextColor, o.codeTextColor);
    d.mutedTextColor = col(mutedTextColor, o.mutedTextColor);
    d.codeBorderColor = col(codeBorderColor, o.codeBorderColor);
    d.tableHeaderColor = col(tableHeaderColor, o.tableHeaderColor);
    d.tableStripeColor = col(tableStripeColor, o.tableStripeColor);
    d.tableGridColor = col(tableGridColor, o.tableGridColor);
    d.quoteBackgroundColor = col(quoteBackgroundColor, o.quoteBackgroundColor);
    d.quoteBarColor = col(quoteBarColor, o.quoteBarColor);
    d.calloutBackgroundColor = col(calloutBackgroundColor, o.calloutBackgroundColor);
    d.calloutBorderColor = col(calloutBorderColor, o.calloutBorderColor);
    d.noteColor = col(noteColor, o.noteColor);
    d.tipColor = col(tipColor, o.tipColor);
    d.warningColor = col(warningColor, o.warningColor);
    d.importantColor = col(importantColor, o.importantColor);
    d.bulletColor = col(bulletColor, o.bulletColor);
    d.listNumberColor = col(listNumberColor, o.listNumberColor);
    d.heading1Style = sty(heading1Style, o.heading1Style);
    d.heading2Style = sty(heading2Style, o.heading2Style);
    d.heading3Style = sty(heading3Style, o.heading3Style);
    d.heading4Style = sty(heading4Style, o.heading4Style);
    d.heading5Style = sty(heading5Style, o.heading5Style);
    d.heading6Style = sty(heading6Style, o.heading6Style);
    d.bodyStyle = sty(bodyStyle, o.bodyStyle);
    d.quoteStyle = sty(quoteStyle, o.quoteStyle);
    d.codeStyle = sty(codeStyle, o.codeStyle);
    d.labelStyle = sty(labelStyle, o.labelStyle);
    d.tableCellStyle = sty(tableCellStyle, o.tableCellStyle);
    d.listNumberStyle = sty(listNumberStyle, o.listNumberStyle);
    d.ruleThickness = ruleThickness + (o.ruleThickness - ruleThickness) * t;
    d.ruleColor = col(ruleColor, o.ruleColor);
    const auto m = [t](qreal a, qreal b) { return a + (b - a) * t; };
    d.rulePadding = QMarginsF(
        m(rulePadding.left(), o.rulePadding.left()), m(rulePadding.top(), o.rulePadding.top()),
        m(rulePadding.right(), o.rulePadding.right()), m(rulePadding.bottom(), o.rulePadding.bottom()));
    d.linkColor = col(linkColor, o.linkColor);
    d.linkHoverColor = col(linkHoverColor, o.linkHoverColor);
    return d;
}

const MdTextStyle& GptMarkdownThemeData::headingStyle(int level) const {
    switch (level) {
        case 1:
            return heading1Style;
        case 2:
            return heading2Style;
        case 3:
            return heading3Style;
        case 4:
            return heading4Style;
        case 5:
            return heading5Style;
        default:
            return heading6Style;
    }
}

std::shared_ptr<const GptMarkdownThemeData> GptMarkdownTheme::of(const GptMarkdownTheme* scope) {
    if (scope != nullptr && scope->data_) {
        return scope->data_;
    }
    return std::make_shared<const GptMarkdownThemeData>(
        GptMarkdownThemeData::fromTheme(framework::currentTheme()));
}

void registerMarkdownFonts() {
    static const bool done = [] {
        QFont::insertSubstitutions(QString::fromLatin1(kCodeFontFamily),
                                   {QStringLiteral("JetBrains Mono"), QStringLiteral("DejaVu Sans Mono"),
                                    QStringLiteral("monospace")});
        QFont::insertSubstitutions(
            QString::fromLatin1(kFormulaFontFamily),
            {QStringLiteral("KaTeX_Main"), QStringLiteral("Latin Modern Roman"), QStringLiteral("serif")});
        return true;
    }();
    (void)done;
}

}  // namespace qd::widgets
