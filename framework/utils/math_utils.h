#pragma once

#include "framework/utils/list_utils.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Scaling from the 375 x 768 design size to the window, and cutting texts and lists.
namespace qd::framework {

// The logical size of the application window, read once at the first call (the main window when
// one is shown, else the primary screen) and kept for the process.
QSizeF windowSize();

qreal getHorizontalSize(qreal px);
// Scaled to the window height; desktop windows have no status-bar inset.
qreal getVerticalSize(qreal px);
// Top getVerticalSize(10), bottom getVerticalSize(bottom), no sides.
QMarginsF getPadding(qreal bottom);

// `text` in consecutive pieces of `size` UTF-16 units, the last shorter; a text of at most `size`
// units (the empty text included) is one piece. Raises Error for a size below 1.
QStringList splitString(const QString& text, qsizetype size);

// `list` in pieces of 10; a list of at most 10 elements (an empty one included) is one piece.
template <class T>
QList<QList<T>> splitList(const QList<T>& list) {
    if (list.size() <= 10) {
        return {list};
    }
    return chunked(list, 10);
}

}  // namespace qd::framework
