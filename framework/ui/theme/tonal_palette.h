#pragma once

#include <QColor>

namespace qd::framework {

// One hue at one chroma, in CIE LCh(ab), whose tones give the shades of a family of colour roles.
// Tone is CIE L*: 0 is black, 100 white, and equal tones look equally light whatever the hue,
// which is what keeps text on containers readable for any seed colour.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }

    // The opaque sRGB colour of lightness `tone` with this hue; where the chroma does not fit into
    // sRGB at that lightness it is lowered until it does, so the hue and tone are kept.
    QColor tone(double tone) const;

private:
    double hue_;
    double chroma_;
};

// Lightness, chroma and hue (degrees, 0 to 360) of a colour in CIE LCh(ab) under D65.
struct Lch {
    double lightness;
    double chroma;
    double hue;
};

Lch toLch(const QColor& color);

}  // namespace qd::framework
