#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/research_theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/theme/tonal_palette.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace qd::framework {
namespace {

QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

const QColor kMain = argb(0xFF438AFF);

TEST(Theme, LightSchemeReplacesItsFourteenRoles) {
    const ColorScheme scheme = ResearchTheme::lightTheme().colorScheme;
    struct Case {
        const char* role;
        QColor actual;
        quint32 expected;
    };
    const Case cases[] = {
        {"primary", scheme.primary, 0xFF438AFF},
        {"onPrimary", scheme.onPrimary, 0xFFFFFFFF},
        {"primaryContainer", scheme.primaryContainer, 0xFFDCE9FF},
        {"onPrimaryContainer", scheme.onPrimaryContainer, 0xFF1D4FA6},
        {"surface", scheme.surface, 0xFFEAF1FF},
        {"surfaceContainerLowest", scheme.surfaceContainerLowest, 0xFFFFFFFF},
        {"surfaceContainerLow", scheme.surfaceContainerLow, 0xFFF2F6FF},
        {"surfaceContainer", scheme.surfaceContainer, 0xFFEAF1FF},
        {"surfaceContainerHigh", scheme.surfaceContainerHigh, 0xFFE3EDFF},
        {"surfaceContainerHighest", scheme.surfaceContainerHighest, 0xFFD8E7FF},
        {"onSurface", scheme.onSurface, 0xFF1A2332},
        {"onSurfaceVariant", scheme.onSurfaceVariant, 0xFF4A5568},
        {"outline", scheme.outline, 0xFFD1D9E6},
        {"outlineVariant", scheme.outlineVariant, 0xFFE8EDF3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(c.actual.rgba(), c.expected);
    }
    // Roles outside the table stay generated from the seed.
    const ColorScheme seeded = ColorScheme::fromSeed(kMain, Brightness::Light, argb(0x1F000000));
    EXPECT_EQ(scheme.secondary, seeded.secondary);
    EXPECT_EQ(scheme.tertiaryContainer, seeded.tertiaryContainer);
    EXPECT_EQ(scheme.error, seeded.error);
    EXPECT_EQ(scheme.shadow.rgba(), 0x1F000000u);
}

TEST(Theme, DarkSchemeIsTheSeedSchemeUnchanged) {
    const ThemeData dark = ResearchTheme::darkTheme();
    EXPECT_EQ(dark.colorScheme, ColorScheme::fromSeed(kMain, Brightness::Dark, argb(0x1F000000)));
    EXPECT_NE(dark.colorScheme.surface.rgba(), 0xFFEAF1FFu);
    EXPECT_EQ(dark.scaffoldBackground.rgba(), 0xFF121212u);
    EXPECT_EQ(dark.appBar.background.rgba(), 0xFF1E1E1Eu);
    EXPECT_EQ(ResearchTheme::lightTheme().scaffoldBackground.rgba(), 0xFFEAF1FFu);
}

TEST(Theme, SeedSchemeKeepsTheSeedsHueAtFixedTones) {
    const double seedHue = toLch(kMain).hue;
    const ColorScheme light = ColorScheme::fromSeed(kMain, Brightness::Light);
    const ColorScheme dark = ColorScheme::fromSeed(kMain, Brightness::Dark);
    struct Case {
        const char* role;
        QColor color;
        double tone;
    };
    const Case cases[] = {
        {"light primary", light.primary, 40}, {"light primary container", light.primaryContainer, 90},
        {"light surface", light.surface, 98}, {"light on surface", light.onSurface, 10},
        {"dark primary", dark.primary, 80},   {"dark on primary", dark.onPrimary, 20},
        {"dark surface", dark.surface, 6},    {"dark on surface", dark.onSurface, 90},
        {"dark outline", dark.outline, 60},   {"dark surface container", dark.surfaceContainer, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        const Lch lch = toLch(c.color);
        EXPECT_NEAR(lch.lightness, c.tone, 0.6);
        // Near-grey roles lose their hue to 8-bit rounding.
        if (lch.chroma > 10) {
            EXPECT_NEAR(lch.hue, seedHue, 2.0);
        }
    }
    EXPECT_EQ(light.onPrimary.rgba(), 0xFFFFFFFFu);
}

TEST(Theme, TonesOutsideTheGamutLowerChromaButKeepLightness) {
    // A saturated yellow cannot be dark: tone 20 must lose chroma, not lightness or hue.
    const TonalPalette yellow(toLch(QColor(255, 220, 0)).hue, 120);
    for (double tone : {5.0, 20.0, 50.0, 95.0}) {
        SCOPED_TRACE(tone);
        const Lch lch = toLch(yellow.tone(tone));
        EXPECT_NEAR(lch.lightness, tone, 0.6);
        EXPECT_LT(lch.chroma, 120);
    }
    EXPECT_EQ(yellow.tone(0).rgba(), 0xFF000000u);
    EXPECT_EQ(yellow.tone(100).rgba(), 0xFFFFFFFFu);
}

TEST(Theme, SnackBarAndTooltipInvertBetweenBrightnesses) {
    const ThemeData light = ResearchTheme::lightTheme();
    const ThemeData dark = ResearchTheme::darkTheme();
    struct Case {
        const char* part;
        QColor actual;
        quint32 expected;
    };
    const Case cases[] = {
        {"light snack bar", light.snackBar.background, 0xFF323232},
        {"light snack text", light.snackBar.content.color, 0xFFFFFFFF},
        {"dark snack bar", dark.snackBar.background, 0xFFFFFFFF},
        {"dark snack text", dark.snackBar.content.color, 0xFF000000},
        {"light tooltip", light.tooltip.background, 0xFF424242},
        {"light tooltip text", light.tooltip.text.color, 0xFFFFFFFF},
        {"dark tooltip", dark.tooltip.background, 0xFFEEEEEE},
        {"dark tooltip text", dark.tooltip.text.color, 0xFF000000},
        {"snack action", light.snackBar.actionText, 0xFF438AFF},
        {"light dialog text", light.dialog.title.color, 0xDD000000},
        {"dark dialog text", dark.dialog.content.color, 0xFFFFFFFF},
        {"dark divider", dark.divider.color, 0xFF2C2C2C},
        {"light search hint", light.searchBar.hint.color, 0xFF757575},
        {"dark search hint", dark.searchBar.hint.color, 0xFFBDBDBD},
        {"chip selected", light.chip.selectedBackground, 0x33438AFF},
        {"switch track", dark.switchTheme.selectedTrack, 0x80438AFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(c.actual.rgba(), c.expected);
    }
}

TEST(Theme, CheckBoxSidesAreBlackAndTwoWideInBothBrightnesses) {
    for (const ThemeData& t : {ResearchTheme::lightTheme(), ResearchTheme::darkTheme()}) {
        EXPECT_EQ(t.checkbox.sideColor.rgba(), 0xFF000000u);
        EXPECT_EQ(t.checkbox.sideWidth, 2);
        EXPECT_EQ(t.checkbox.checkColor.rgba(), 0xFFFFFFFFu);
    }
    EXPECT_EQ(ResearchTheme::darkTheme().checkbox.unselectedFill.rgba(), 0xFF2C2C2Cu);
}

TEST(Theme, TextThemeIsTheSameInBothBrightnesses) {
    const ThemeData light = ResearchTheme::lightTheme();
    const ThemeData dark = ResearchTheme::darkTheme();
    EXPECT_EQ(light.textTheme, dark.textTheme);
    EXPECT_EQ(light.textTheme.bodyMedium.fontSize, 14);
    EXPECT_EQ(light.textTheme.titleMedium.fontWeight, 500);
}

TEST(Theme, ComponentValues) {
    const ThemeData t = ResearchTheme::lightTheme();
    EXPECT_EQ(t.elevatedButton.minimumSize, QSize(64, 48));
    EXPECT_EQ(t.elevatedButton.padding, QMargins(24, 12, 24, 12));
    EXPECT_EQ(t.textButton.radius, 16);
    EXPECT_EQ(t.outlinedButton.outline, kMain);
    EXPECT_EQ(t.outlinedButton.label.fontSize, 14);
    EXPECT_EQ(t.tabBar.selectedLabel.color, kMain);
    EXPECT_EQ(t.tabBar.indicatorColor.rgba(), 0xFFD8E7FFu);
    EXPECT_EQ(t.listTile.iconColor, t.colorScheme.onSurface);
    EXPECT_EQ(t.icon.size, 20);
    EXPECT_EQ(t.hintColor.rgba(), 0xFF7BB662u);
    EXPECT_EQ(t.navigationBar.shadowColor.alpha(), 26);
    EXPECT_EQ(t.markdown, CrvMarkdownThemeData::light());
    EXPECT_EQ(ResearchTheme::darkTheme().markdown, CrvMarkdownThemeData::dark());
}

TEST(Theme, ANewMainColourReachesTheNextTheme) {
    AppColors::setMainColor(argb(0xFFE91E63));
    const ThemeData t = theme(Brightness::Light);
    AppColors::setMainColor(kMain);
    EXPECT_EQ(t.primaryColor.rgba(), 0xFFE91E63u);
    EXPECT_EQ(t.colorScheme.primary.rgba(), 0xFFE91E63u);
    EXPECT_EQ(theme(Brightness::Light).primaryColor, kMain);
}

TEST(MarkdownTheme, LerpHalfwayKeepsTheRealsAndMeetsInTheMiddle) {
    const CrvMarkdownThemeData light = CrvMarkdownThemeData::light();
    const CrvMarkdownThemeData dark = CrvMarkdownThemeData::dark();
    const CrvMarkdownThemeData half = light.lerp(dark, 0.5);
    EXPECT_EQ(half.blockQuoteBorderWidth(), 3);
    EXPECT_EQ(half.headingLineHeight(), 1.3);
    EXPECT_EQ(half.bodyLineHeight(), 1.6);
    // 0xF6F8FA and 0x1E1E2E: (246+30)/2, (248+30)/2, (250+46)/2.
    EXPECT_EQ(half.backgroundColor().rgba(), 0xFF8A8B94u);
    // 0xF0F2F5 and 0x313244: 144.5 rounds up, 146, 156.5 rounds up.
    EXPECT_EQ(half.secondaryBackgroundColor().rgba(), 0xFF91929Du);
    EXPECT_EQ(light.lerp(dark, 0), light);
    EXPECT_EQ(light.lerp(dark, 1), dark);
    EXPECT_EQ(light.lerp(std::nullopt, 0.7), light);
}

TEST(MarkdownTheme, LerpIsNotClampedButColoursStayValid) {
    const CrvMarkdownThemeData a(argb(0xFF000000), argb(0xFF000000), argb(0xFF000000), argb(0xFF000000),
                                 argb(0xFF000000), argb(0xFF000000), argb(0xFF000000), 2, 1.0, 1.0);
    const CrvMarkdownThemeData b(argb(0xFF808080), argb(0xFF808080), argb(0xFF808080), argb(0xFF808080),
                                 argb(0xFF808080), argb(0xFF808080), argb(0xFF808080), 4, 2.0, 1.5);
    const CrvMarkdownThemeData beyond = a.lerp(b, 3);
    EXPECT_EQ(beyond.blockQuoteBorderWidth(), 8);
    EXPECT_EQ(beyond.bodyLineHeight(), 4);
    EXPECT_EQ(beyond.headingLineHeight(), 2.5);
    EXPECT_EQ(beyond.borderColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(a.lerp(b, -1).borderColor().rgba(), 0xFF000000u);
}

TEST(MarkdownTheme, ConstructorDefaultsAndArgumentOrder) {
    const CrvMarkdownThemeData d(argb(0xFF000001), argb(0xFF000002), argb(0xFF000003), argb(0xFF000004),
                                 argb(0xFF000005), argb(0xFF000006), argb(0xFF000007));
    EXPECT_EQ(d.backgroundColor().rgba(), 0xFF000001u);
    EXPECT_EQ(d.borderColor().rgba(), 0xFF000002u);
    EXPECT_EQ(d.secondaryBackgroundColor().rgba(), 0xFF000003u);
    EXPECT_EQ(d.secondaryBorderColor().rgba(), 0xFF000004u);
    EXPECT_EQ(d.mutedTextColor().rgba(), 0xFF000005u);
    EXPECT_EQ(d.tertiaryBackgroundColor().rgba(), 0xFF000006u);
    EXPECT_EQ(d.faintBackgroundColor().rgba(), 0xFF000007u);
    EXPECT_EQ(d.blockQuoteBorderWidth(), 3);
    EXPECT_EQ(d.bodyLineHeight(), 1.6);
    EXPECT_EQ(d.headingLineHeight(), 1.3);
}

TEST(TextStyleFont, DefaultFontFillsOnlyAMissingFamily) {
    const TextStyle plain{QString(), 16, 600, QColor()};
    const TextStyle named{QStringLiteral("Serif"), 16, 600, QColor()};
    EXPECT_EQ(withDefaultFont(plain, QStringLiteral("Noto Sans CJK SC")).fontFamily, "Noto Sans CJK SC");
    EXPECT_EQ(withDefaultFont(named, QStringLiteral("Noto Sans CJK SC")), named);
    EXPECT_EQ(withDefaultFont(plain, QString()), plain);
    EXPECT_EQ(withDefaultFont(named, QString()), named);
}

// Collects style-sheet parse warnings while alive.
class StyleSheetWarnings {
public:
    StyleSheetWarnings() { previous_ = qInstallMessageHandler(&StyleSheetWarnings::handle); }
    ~StyleSheetWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& seen() {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.contains(QStringLiteral("style"), Qt::CaseInsensitive)) {
            seen() << message;
        }
    }
    QtMessageHandler previous_;
};

QColor pixelAt(QWidget& widget, QPoint point) {
    widget.ensurePolished();
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(point.x() * ratio), qRound(point.y() * ratio)));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class AppliedTheme : public ::testing::Test {
protected:
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST_F(AppliedTheme, StyleSheetParsesAndTheApplicationTakesPaletteAndSheet) {
    for (const Brightness b : {Brightness::Light, Brightness::Dark}) {
        StyleSheetWarnings::seen().clear();
        StyleSheetWarnings warnings;
        const ThemeData t = theme(b);
        applyTheme(t);
        QPushButton button(QStringLiteral("确定"));
        button.ensurePolished();
        EXPECT_TRUE(StyleSheetWarnings::seen().isEmpty())
            << StyleSheetWarnings::seen().join('\n').toStdString();
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), t.scaffoldBackground);
        EXPECT_EQ(qApp->styleSheet(), themeStyleSheet(t));
        EXPECT_EQ(currentTheme().brightness, b);
    }
}

TEST_F(AppliedTheme, DarkTextIsLightOnTheDarkBackground) {
    applyTheme(ResearchTheme::darkTheme());
    const QPalette palette = QApplication::palette();
    EXPECT_GT(palette.color(QPalette::WindowText).lightnessF(), 0.8);
    EXPECT_LT(palette.color(QPalette::Window).lightnessF(), 0.1);
    applyTheme(ResearchTheme::lightTheme());
    EXPECT_LT(QApplication::palette().color(QPalette::WindowText).lightnessF(), 0.2);
}

TEST_F(AppliedTheme, LightHoldsKeepTheLightThemeAndGiveBackTheLastOneAskedFor) {
    applyTheme(theme(Brightness::Dark));
    {
        LightThemeHold outer;
        EXPECT_EQ(currentTheme().brightness, Brightness::Light);
        EXPECT_LT(QApplication::palette().color(QPalette::WindowText).lightnessF(), 0.2);
        {
            LightThemeHold inner;
            // The user switches back to light and then to dark while the sign-in screens show.
            applyTheme(theme(Brightness::Light));
            applyTheme(theme(Brightness::Dark));
            EXPECT_EQ(currentTheme().brightness, Brightness::Light);
        }
        EXPECT_TRUE(LightThemeHold::active());
        EXPECT_EQ(currentTheme().brightness, Brightness::Light);
    }
    EXPECT_FALSE(LightThemeHold::active());
    EXPECT_EQ(currentTheme().brightness, Brightness::Dark);
    EXPECT_EQ(qApp->styleSheet(), themeStyleSheet(theme(Brightness::Dark)));

    // Asked for light meanwhile: light stays after the hold.
    {
        LightThemeHold hold;
        applyTheme(theme(Brightness::Light));
    }
    EXPECT_EQ(currentTheme().brightness, Brightness::Light);
}

TEST_F(AppliedTheme, ButtonsDrawTheirStyleColours) {
    const ThemeData t = ResearchTheme::lightTheme();
    applyTheme(t);
    struct Case {
        const char* style;
        QColor fill;
    };
    const Case cases[] = {
        {"", t.elevatedButton.background},
        {"filled", t.filledButton.background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QPushButton button(QStringLiteral("确定"));
        if (*c.style) {
            button.setProperty(kButtonStyleProperty, QString::fromLatin1(c.style));
        }
        button.resize(200, 48);
        // Inside the padding, clear of the rounded corners and the label.
        EXPECT_TRUE(near(pixelAt(button, QPoint(14, 24)), c.fill))
            << pixelAt(button, QPoint(14, 24)).name().toStdString();
        EXPECT_GE(button.sizeHint().height(), 48);
    }
}

TEST_F(AppliedTheme, CheckedBoxIsFilledWithTheMainColour) {
    applyTheme(ResearchTheme::lightTheme());
    QCheckBox box(QStringLiteral("同意"));
    box.setChecked(true);
    box.resize(box.sizeHint());
    box.ensurePolished();
    const QImage image = box.grab().toImage();
    int mainPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 3; ++x) {
            mainPixels += near(image.pixelColor(x, y), kMain) ? 1 : 0;
        }
    }
    EXPECT_GT(mainPixels, 20);
}

TEST_F(AppliedTheme, InputsHaveTheOutlineBorder) {
    const ThemeData t = ResearchTheme::lightTheme();
    applyTheme(t);
    QLineEdit edit;
    edit.resize(200, 48);
    // The left border, half-way down.
    EXPECT_TRUE(near(pixelAt(edit, QPoint(0, 24)), t.input.borderColor, 6))
        << pixelAt(edit, QPoint(0, 24)).name().toStdString();
}

}  // namespace
}  // namespace qd::framework
