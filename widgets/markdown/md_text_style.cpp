#include "widgets/markdown/md_text_style.h"

#include "framework/ui/theme/color_ops.h"

#include <cmath>
#include <cstring>

namespace qd::widgets {

namespace {

template <typename T>
std::optional<T> pick(const std::optional<T>& base, const std::optional<T>& over) {
    return over ? over : base;
}

std::optional<qreal> lerpReal(std::optional<qreal> a, std::optional<qreal> b, double t) {
    if (a && b) {
        return *a + (*b - *a) * t;
    }
    return t < 0.5 ? a : b;
}

QColor lerpMaybe(const QColor& a, const QColor& b, double t) {
    if (a.isValid() && b.isValid()) {
        return framework::lerpColor(a, b, t);
    }
    return t < 0.5 ? a : b;
}

}  // namespace

bool MdTextStyle::sameAs(const MdTextStyle& other) const {
    const auto sameColor = [](const QColor& a, const QColor& b) {
        return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(QColor)) == 0 ||
               a == b;
    };
    // Every member, as ==: a member added to the style belongs here too (it changes the size
    // this checks on 64-bit systems).
    static_assert(sizeof(void*) != 8 || sizeof(MdTextStyle) == 144, "MdTextStyle::sameAs compares every member");
    return fontFamily == other.fontFamily && fontSize == other.fontSize && fontWeight == other.fontWeight &&
           italic == other.italic && sameColor(color, other.color) && height == other.height &&
           letterSpacing == other.letterSpacing && underline == other.underline && lineThrough == other.lineThrough &&
           sameColor(decorationColor, other.decorationColor) && sameColor(background, other.background);
}

MdTextStyle MdTextStyle::merge(const MdTextStyle& over) const {
    MdTextStyle s = *this;
    if (!over.fontFamily.isEmpty()) {
        s.fontFamily = over.fontFamily;
    }
    s.fontSize = pick(fontSize, over.fontSize);
    s.fontWeight = pick(fontWeight, over.fontWeight);
    s.italic = pick(italic, over.italic);
    if (over.color.isValid()) {
        s.color = over.color;
    }
    s.height = pick(height, over.height);
    s.letterSpacing = pick(letterSpacing, over.letterSpacing);
    s.underline = underline || over.underline;
    s.lineThrough = lineThrough || over.lineThrough;
    if (over.decorationColor.isValid()) {
        s.decorationColor = over.decorationColor;
    }
    if (over.background.isValid()) {
        s.background = over.background;
    }
    return s;
}

QFont MdTextStyle::font(const QFont& base) const {
    QFont f = base;
    if (!fontFamily.isEmpty()) {
        f.setFamilies({fontFamily});
    }
    if (fontSize) {
        f.setPixelSize(std::max(1, int(std::lround(*fontSize))));
    }
    if (fontWeight) {
        f.setWeight(QFont::Weight(std::clamp(*fontWeight, 100, 900)));
    }
    if (italic) {
        f.setItalic(*italic);
    }
    if (letterSpacing) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    }
    f.setUnderline(underline);
    f.setStrikeOut(lineThrough);
    return f;
}

MdTextStyle lerpStyle(const MdTextStyle& a, const MdTextStyle& b, double t) {
    MdTextStyle s = t < 0.5 ? a : b;
    s.fontSize = lerpReal(a.fontSize, b.fontSize, t);
    if (a.fontWeight && b.fontWeight) {
        s.fontWeight = int(std::lround((*a.fontWeight + (*b.fontWeight - *a.fontWeight) * t) / 100.0) * 100);
    }
    s.height = lerpReal(a.height, b.height, t);
    s.letterSpacing = lerpReal(a.letterSpacing, b.letterSpacing, t);
    s.color = lerpMaybe(a.color, b.color, t);
    s.decorationColor = lerpMaybe(a.decorationColor, b.decorationColor, t);
    s.background = lerpMaybe(a.background, b.background, t);
    return s;
}

}  // namespace qd::widgets
