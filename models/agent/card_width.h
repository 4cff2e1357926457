#pragma once

#include <QtGlobal>

namespace qd::models {

// The width of one card in a row of `count` result cards: `single` for none or one card, else the
// row width less `subtract`, shared over count - 1 cards (the row scrolls), never below `minimum`.
// A width that is not a number stays one.
inline double cardWidth(qsizetype count, double width, double single, double subtract, double minimum) {
    if (count <= 1) {
        return single;
    }
    const double share = (width - subtract) / double(count - 1);
    return share < minimum ? minimum : share;
}

}  // namespace qd::models
