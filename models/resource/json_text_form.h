#pragma once

#include "framework/core/json.h"

#include <QString>

namespace qd::models {

// The text form of a JSON value where a text is expected: a text unchanged, an integer in decimal,
// a real number with its fraction ("42.0"), "true"/"false", "null"; an object or array as its
// compact JSON text.
QString jsonTextForm(const framework::Json& value);

}  // namespace qd::models
