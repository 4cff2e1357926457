#pragma once

#include <QString>

namespace qd::models {

// A real in the shortest decimal text that reads back as the same value, always with a fraction
// or an exponent: 1.0, 0.1, 97.5, 1e+21. Used in log texts and chart keys.
QString decimalText(double value);

}  // namespace qd::models
