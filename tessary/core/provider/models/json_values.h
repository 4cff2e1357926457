#pragma once

#include "framework/core/json.h"

#include <QString>

#include <cstddef>

namespace qd::tessary {

using framework::Json;

// Deep equality as the provider records need it: objects compare by their entries whatever
// their order, lists element by element, numbers by value (7 equals 7.0).
bool sameJson(const Json& a, const Json& b);

// A hash that agrees with sameJson: equal values hash alike.
std::size_t hashJson(const Json& value, std::size_t seed = 0);

// The plain text rendering of a value, as the providers show answer parts and error details:
// texts without quotes, objects as "{key: value, ...}" in their key order, lists as "[a, b]",
// numbers in their shortest form (integral doubles keep ".0").
QString jsonText(const Json& value);

}  // namespace qd::tessary
