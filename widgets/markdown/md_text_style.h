#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace qd::widgets {

// A text style of the Markdown renderer. Unset values inherit from the surrounding run, so a
// child style only names what it changes.
struct MdTextStyle {
    QString fontFamily;
    std::optional<qreal> fontSize;
    std::optional<int> fontWeight;
    std::optional<bool> italic;
    QColor color;
    // Line height as a multiple of the font size.
    std::optional<qreal> height;
    std::optional<qreal> letterSpacing;
    bool underline = false;
    bool lineThrough = false;
    QColor decorationColor;
    QColor background;

    // This style with every value `over` sets taken from it (decorations add up).
    MdTextStyle merge(const MdTextStyle& over) const;
    QFont font(const QFont& base = QFont()) const;

    bool operator==(const MdTextStyle&) const = default;
    // The same as ==, with colours that are copies of one another (the same bytes) found equal
    // without QColor's comparison: for styles compared on every streamed chunk.
    bool sameAs(const MdTextStyle& other) const;
};

// Text-style interpolation: colours, sizes, weights and heights linearly, the rest switches at 0.5.
MdTextStyle lerpStyle(const MdTextStyle& a, const MdTextStyle& b, double t);

}  // namespace qd::widgets
