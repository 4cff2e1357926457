#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>

#include <optional>

namespace qd::framework {

namespace {

QString px(qreal value) {
    return QString::number(qRound(value)) + QStringLiteral("px");
}

QString padding(const QMargins& m) {
    return QStringLiteral("padding: %1 %2 %3 %4;")
        .arg(px(m.top()), px(m.right()), px(m.bottom()), px(m.left()));
}

// Style-sheet rules, one selector list and its declarations at a time.
class Sheet {
public:
    Sheet& rule(const QString& selectors, const QString& declarations) {
        text_ += selectors + QStringLiteral(" { ") + declarations + QStringLiteral(" }\n");
        return *this;
    }
    QString text() const { return text_; }

private:
    QString text_;
};

QString role(const char* widget, const char* name) {
    return QStringLiteral("%1[%2=\"%3\"]")
        .arg(QLatin1String(widget), QLatin1String(kThemeRoleProperty), QLatin1String(name));
}

QString buttonSelector(const char* style) {
    return QStringLiteral("QPushButton[%1=\"%2\"]")
        .arg(QLatin1String(kButtonStyleProperty), QLatin1String(style));
}

void addButton(Sheet& sheet, const QString& selector, const ButtonTheme& b, const ThemeData& t) {
    const QColor& onSurface = t.colorScheme.onSurface;
    const QString border = b.outline.isValid() ? QStringLiteral("1px solid %1").arg(cssColor(b.outline))
                                               : QStringLiteral("none");
    // Borders take room inside the box: keep the outlined button's text where the others have it.
    const int inset = b.outline.isValid() ? 1 : 0;
    sheet.rule(selector, QStringLiteral("background-color: %1; color: %2; border: %3; border-radius: %4; "
                                        "min-width: %5; min-height: %6; %7 %8")
                             .arg(cssColor(b.background), cssColor(b.foreground), border, px(b.radius),
                                  px(b.minimumSize.width() - b.padding.left() - b.padding.right()),
                                  px(b.minimumSize.height() - b.padding.top() - b.padding.bottom()),
                                  padding(b.padding - QMargins(inset, inset, inset, inset)), b.label.css()));
    // Hover and press lay the foreground colour over the background at 8% and 10%.
    const auto overlay = [&b](qreal alpha) {
        // A transparent button shows the foreground at that opacity alone.
        if (b.background.alpha() == 0) {
            return withAlpha(b.foreground, alpha);
        }
        return lerpColor(b.background, withAlpha(b.foreground, b.background.alphaF()), alpha);
    };
    sheet.rule(selector + QStringLiteral(":hover"),
               QStringLiteral("background-color: %1;").arg(cssColor(overlay(0.08))));
    sheet.rule(selector + QStringLiteral(":pressed"),
               QStringLiteral("background-color: %1;").arg(cssColor(overlay(0.10))));
    sheet.rule(selector + QStringLiteral(":disabled"),
               QStringLiteral("background-color: %1; color: %2;%3")
                   .arg(cssColor(b.background.alpha() == 0 ? b.background : withAlpha(onSurface, 0.12)),
                        cssColor(withAlpha(onSurface, 0.38)),
                        b.outline.isValid()
                            ? QStringLiteral(" border-color: %1;").arg(cssColor(withAlpha(onSurface, 0.12)))
                            : QString()));
}

}  // namespace

QPalette themePalette(const ThemeData& t) {
    const ColorScheme& s = t.colorScheme;
    QPalette p;
    p.setColor(QPalette::Window, t.scaffoldBackground);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surfaceContainerLowest);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerLow);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText, t.searchBar.hint.color);
    p.setColor(QPalette::Button, s.surfaceContainerLow);
    p.setColor(QPalette::ButtonText, s.primary);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.primary);
    p.setColor(QPalette::ToolTipBase, t.tooltip.background);
    p.setColor(QPalette::ToolTipText, t.tooltip.text.color);
    p.setColor(QPalette::Light, s.surfaceContainerLowest);
    p.setColor(QPalette::Midlight, s.outlineVariant);
    p.setColor(QPalette::Mid, s.outline);
    p.setColor(QPalette::Dark, s.onSurfaceVariant);
    p.setColor(QPalette::Shadow, s.shadow);
    const QColor disabled = withAlpha(s.onSurface, 0.38);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

QString themeStyleSheet(const ThemeData& t) {
    const ColorScheme& s = t.colorScheme;
    Sheet sheet;

    sheet.rule(QStringLiteral("QDialog, QMessageBox"),
               QStringLiteral("background-color: %1;").arg(cssColor(t.dialog.background)));
    sheet.rule(role("QLabel", "dialogTitle"), t.dialog.title.css());
    sheet.rule(role("QLabel", "dialogContent"), t.dialog.content.css());

    addButton(sheet, QStringLiteral("QPushButton"), t.elevatedButton, t);
    addButton(sheet, buttonSelector("filled"), t.filledButton, t);
    addButton(sheet, buttonSelector("text"), t.textButton, t);
    addButton(sheet, buttonSelector("outlined"), t.outlinedButton, t);

    const QString inputs = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit");
    sheet.rule(inputs, QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2; "
                                      "border-radius: %3; padding: 11px 15px; font-size: 16px; "
                                      "selection-background-color: %4; selection-color: %5;")
                           .arg(cssColor(s.onSurface), cssColor(t.input.borderColor), px(t.input.radius),
                                cssColor(s.primary), cssColor(s.onPrimary)));
    // The focused border is 2 wide; the padding shrinks by 1 so the text does not move.
    sheet.rule(QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus"),
               QStringLiteral("border: 2px solid %1; padding: 10px 14px;")
                   .arg(cssColor(t.input.focusedBorderColor)));
    sheet.rule(QStringLiteral("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled"),
               QStringLiteral("color: %1; border-color: %2;")
                   .arg(cssColor(withAlpha(s.onSurface, 0.38)), cssColor(withAlpha(s.onSurface, 0.12))));

    const CheckboxTheme& cb = t.checkbox;
    sheet.rule(QStringLiteral("QCheckBox"), QStringLiteral("spacing: 8px;"));
    sheet.rule(
        QStringLiteral("QCheckBox::indicator"),
        QStringLiteral(
            "width: 14px; height: 14px; border-radius: %1; border: %2px solid %3; background-color: %4;")
            .arg(px(cb.radius))
            .arg(cb.sideWidth)
            .arg(cssColor(cb.sideColor), cssColor(cb.unselectedFill)));
    sheet.rule(
        QStringLiteral("QCheckBox::indicator:checked"),
        QStringLiteral("border-color: %1; background-color: %1; image: url(:/qd/theme/check_mark.svg);")
            .arg(cssColor(cb.selectedFill)));

    const RadioTheme& r = t.radio;
    sheet.rule(QStringLiteral("QRadioButton"), QStringLiteral("spacing: 8px;"));
    sheet.rule(QStringLiteral("QRadioButton::indicator"),
               QStringLiteral("width: 16px; height: 16px; border-radius: 10px; border: 2px solid %1; "
                              "background-color: transparent;")
                   .arg(cssColor(r.unselectedFill)));
    sheet.rule(
        QStringLiteral("QRadioButton::indicator:checked"),
        QStringLiteral(
            "border-color: %1; background-color: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, "
            "fx: 0.5, fy: 0.5, stop: 0 %1, stop: 0.55 %1, stop: 0.6 transparent, stop: 1 transparent);")
            .arg(cssColor(r.selectedFill)));

    const SliderTheme& sl = t.slider;
    sheet.rule(QStringLiteral("QSlider::groove:horizontal"),
               QStringLiteral("height: %1; border-radius: %2; background-color: %3;")
                   .arg(px(sl.trackHeight), px(sl.trackHeight / 2.0), cssColor(sl.inactiveTrack)));
    sheet.rule(QStringLiteral("QSlider::sub-page:horizontal"),
               QStringLiteral("border-radius: %1; background-color: %2;")
                   .arg(px(sl.trackHeight / 2.0), cssColor(sl.activeTrack)));
    sheet.rule(QStringLiteral("QSlider::handle:horizontal"),
               QStringLiteral("width: %1; height: %1; margin: %2 0; border-radius: %3; background-color: %4;")
                   .arg(px(sl.thumbRadius * 2), px(-(sl.thumbRadius - sl.trackHeight / 2.0)),
                        px(sl.thumbRadius), cssColor(sl.thumb)));

    const TabBarTheme& tab = t.tabBar;
    sheet.rule(QStringLiteral("QTabWidget::pane"), QStringLiteral("border: none;"));
    sheet.rule(QStringLiteral("QTabBar"), QStringLiteral("qproperty-drawBase: 0;"));
    sheet.rule(QStringLiteral("QTabBar::tab"),
               QStringLiteral("background-color: transparent; border: none; min-height: 46px; %1 %2")
                   .arg(padding(tab.labelPadding), tab.unselectedLabel.css()));
    sheet.rule(QStringLiteral("QTabBar::tab:selected"),
               QStringLiteral("background-color: %1; border-radius: %2; %3")
                   .arg(cssColor(tab.indicatorColor), px(tab.indicatorRadius), tab.selectedLabel.css()));

    const PopupMenuTheme& menu = t.popupMenu;
    sheet.rule(
        QStringLiteral("QMenu"),
        QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: %3; padding: 6px 0px;")
            .arg(cssColor(menu.background), cssColor(t.divider.color), px(menu.radius)));
    sheet.rule(QStringLiteral("QMenu::item"),
               QStringLiteral("background-color: transparent; padding: 8px 16px; %1").arg(menu.text.css()));
    sheet.rule(QStringLiteral("QMenu::item:selected"),
               QStringLiteral("background-color: %1;").arg(cssColor(withAlpha(s.onSurface, 0.08))));

    const TooltipTheme& tip = t.tooltip;
    sheet.rule(QStringLiteral("QToolTip"),
               QStringLiteral("background-color: %1; border: none; border-radius: %2; %3 %4")
                   .arg(cssColor(tip.background), px(tip.radius), padding(tip.padding), tip.text.css()));

    sheet.rule(QStringLiteral("QFrame[frameShape=\"4\"]"),
               QStringLiteral("border: none; background-color: %1; min-height: %2; max-height: %2;")
                   .arg(cssColor(t.divider.color), px(t.divider.thickness)));
    sheet.rule(QStringLiteral("QFrame[frameShape=\"5\"]"),
               QStringLiteral("border: none; background-color: %1; min-width: %2; max-width: %2;")
                   .arg(cssColor(t.divider.color), px(t.divider.thickness)));

    const ListTileTheme& tile = t.listTile;
    // Item views size their rows before the style sheet is asked, so only the sides are padded.
    sheet.rule(QStringLiteral("QListView::item"),
               QStringLiteral("border-radius: %1; padding-left: %2; padding-right: %3;")
                   .arg(px(tile.radius), px(tile.contentPadding.left()), px(tile.contentPadding.right())));
    sheet.rule(QStringLiteral("QListView::item:selected"),
               QStringLiteral("background-color: %1; color: %2;")
                   .arg(cssColor(s.primaryContainer), cssColor(s.onPrimaryContainer)));

    sheet.rule(role("QFrame", "card"), QStringLiteral("background-color: %1; border-radius: %2;")
                                           .arg(cssColor(t.card.background), px(t.card.radius)));
    sheet.rule(role("QWidget", "appBar"),
               QStringLiteral("background-color: %1;").arg(cssColor(t.appBar.background)));
    sheet.rule(role("QLabel", "appBarTitle"), t.appBar.titleStyle.css());
    sheet.rule(role("QFrame", "snackBar"), QStringLiteral("background-color: %1; border-radius: %2;")
                                               .arg(cssColor(t.snackBar.background), px(t.snackBar.radius)));
    sheet.rule(role("QLabel", "snackBarText"), t.snackBar.content.css());
    sheet.rule(role("QFrame", "chip"),
               QStringLiteral("background-color: %1; border-radius: %2; %3")
                   .arg(cssColor(t.chip.background), px(t.chip.radius), padding(t.chip.padding)));
    sheet.rule(role("QFrame", "chip") + QStringLiteral("[selected=\"true\"]"),
               QStringLiteral("background-color: %1;").arg(cssColor(t.chip.selectedBackground)));
    sheet.rule(role("QFrame", "searchBar"),
               QStringLiteral("background-color: %1; border-radius: %2;")
                   .arg(cssColor(t.searchBar.background), px(t.searchBar.radius)));
    sheet.rule(role("QWidget", "navigationBar"),
               QStringLiteral("background-color: %1;").arg(cssColor(t.navigationBar.background)));
    sheet.rule(
        role("QFrame", "bottomSheet"),
        QStringLiteral("background-color: %1; border-top-left-radius: %2; border-top-right-radius: %2;")
            .arg(cssColor(t.bottomSheet.background), px(t.bottomSheet.topRadius)));
    return sheet.text();
}

namespace {

std::optional<ThemeData>& installedTheme() {
    static std::optional<ThemeData> slot;
    return slot;
}

// What applyTheme() was last asked for, installed once no light hold is left.
std::optional<ThemeData>& requestedTheme() {
    static std::optional<ThemeData> slot;
    return slot;
}

int& lightHolds() {
    static int holds = 0;
    return holds;
}

void install(const ThemeData& t) {
    installedTheme() = t;
    if (qApp == nullptr) {
        return;
    }
    // Each of these re-polishes every widget there is: only what differs is set again (a theme
    // switch keeps the style, and the window's first theme is often the one already there).
    // (With a style sheet set, style() is the sheet's wrapper: the mark on the application object
    // tells that the Fusion style under it is ours.)
    static const char* const kFusionMark = "qdFusionStyle";
    if (!qApp->property(kFusionMark).toBool()) {
        const QStyle* current = QApplication::style();
        const bool fusion = qApp->styleSheet().isEmpty() && current != nullptr &&
                            current->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
        if (!fusion) {
            if (auto* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
                QApplication::setStyle(style);
            }
        }
        qApp->setProperty(kFusionMark, true);
    }
    const QPalette palette = themePalette(t);
    if (!(QApplication::palette() == palette)) {
        QApplication::setPalette(palette);
    }
    if (!t.fontFamily.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies({t.fontFamily});
        if (!(QApplication::font() == font)) {
            QApplication::setFont(font);
        }
    }
    const QString sheet = themeStyleSheet(t);
    if (qApp->styleSheet() != sheet) {
        qApp->setStyleSheet(sheet);
    }
}

}  // namespace

void applyTheme(const ThemeData& t) {
    requestedTheme() = t;
    if (lightHolds() > 0 && t.brightness != Brightness::Light) {
        if (!installedTheme() || installedTheme()->brightness != Brightness::Light) {
            install(theme(Brightness::Light));
        }
        return;
    }
    install(t);
}

const ThemeData& currentTheme() {
    auto& slot = installedTheme();
    if (!slot) {
        slot = theme(Brightness::Light);
    }
    return *slot;
}

LightThemeHold::LightThemeHold() {
    if (++lightHolds() == 1 && currentTheme().brightness != Brightness::Light) {
        install(theme(Brightness::Light));
    }
}

LightThemeHold::~LightThemeHold() {
    if (--lightHolds() == 0 && requestedTheme() && installedTheme() &&
        requestedTheme()->brightness != installedTheme()->brightness) {
        install(*requestedTheme());
    }
}

bool LightThemeHold::active() { return lightHolds() > 0; }

}  // namespace qd::framework
