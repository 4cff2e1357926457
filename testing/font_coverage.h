#pragma once

#include <QStringList>

class QWidget;

namespace qd::test {

// The font families the packages of packages.txt install (fonts-noto-cjk); the application draws
// every text with one of them, whatever else a machine has.
QStringList packagedFontFamilies();

// Every label and button text inside `root` (itself included, hidden ones too) that holds a
// character none of the packaged families can draw, one line each: the widget's object name (or
// class), the text and the missing characters as U+XXXX. Such a character shows as an empty box
// on a machine with only those fonts. Rich text is checked as the text it shows. A packaged
// family that is not installed is reported as a line too, since nothing could be checked.
QStringList textsWithoutGlyphs(const QWidget* root);

}  // namespace qd::test
