#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace qd::framework {

// One text style of the theme. Sizes are logical pixels; weights the usual 100 to 900 scale.
// An invalid colour or an empty family means "inherit from the surrounding text".
struct TextStyle {
    QString fontFamily;
    qreal fontSize = 14;
    int fontWeight = 400;
    QColor color;

    // `base` with this style's family (when set), pixel size and weight.
    QFont applyTo(QFont base) const;
    // The style as style-sheet declarations: "font-size: 16px; font-weight: 600; color: #...;".
    QString css() const;

    bool operator==(const TextStyle&) const = default;
};

// A colour as style sheets write it: "#rrggbb" when opaque, else "rgba(r, g, b, a)" (a 0..255).
QString cssColor(const QColor& color);

// The font family forced on every text of this platform, or empty to keep the platform's default.
// On macOS the system font already covers Chinese, so it is empty; elsewhere it names the
// installed Noto Sans CJK family (fonts-noto-cjk), so Chinese never falls back to a mismatched
// face, and stays empty when that family is not installed. Needs a QGuiApplication.
QString platformDefaultFontFamily();

// `style` with `family` filled in when the style names no family of its own and `family` is not
// empty; otherwise `style` unchanged.
TextStyle withDefaultFont(const TextStyle& style, const QString& family);
inline TextStyle withDefaultFont(const TextStyle& style) {
    return withDefaultFont(style, platformDefaultFontFamily());
}

}  // namespace qd::framework
