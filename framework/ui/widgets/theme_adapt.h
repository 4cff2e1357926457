#pragma once

#include <QColor>

namespace qd::framework {

// The common views are specified with light-theme colours: white paper and black ink. In the dark
// theme paper is drawn in the theme's raised surface colour and ink in white, each keeping its
// opacity; every other colour (the main colour, greys, reds, ...) is drawn as given.
QColor paperColor(const QColor& color);
QColor inkColor(const QColor& color);

}  // namespace qd::framework
