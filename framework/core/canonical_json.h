#pragma once

#include "framework/core/json.h"

#include <QByteArray>

namespace qd::framework {

enum class KeyOrder {
    AsWritten,  // the value's own key order
    Sorted,     // by Unicode code point, at every level
    // By UTF-16 code unit, at every level (the order of JavaScript's and Dart's string compare).
    // Differs from Sorted only where a key holds U+E000..U+FFFF where another holds a character
    // above U+FFFF: the latter's surrogates sort first.
    SortedUtf16,
};

// Compact JSON text with a stable number format, byte for byte what the Dart client's `jsonEncode`
// writes, so that digests computed here and by the backend agree:
// - integers as they are; doubles by their shortest round-trip digits, integral ones with ".0"
//   ("100.0", "-0.0"), exponent form below 1e-6 and from 1e21 on ("1e-7", "1.5e-7", "1e+21");
// - strings escape only '"', '\' and control characters; everything else is verbatim UTF-8.
// Throws JsonError for NaN, infinities, invalid UTF-8 and binary values.
QByteArray canonicalJson(const Json& value, KeyOrder keyOrder = KeyOrder::AsWritten);

// The same text laid out as the Dart client's `JsonEncoder.withIndent` writes it: each member of a
// non-empty object or array on its own line, `indent` spaces deeper than its bracket, ": " after a
// key, {} and [] for empty ones, no line break at the end. Keys in the value's own order.
QByteArray indentedJson(const Json& value, int indent = 2);

// Lowercase hexadecimal SHA-256 of `data`.
QByteArray sha256Hex(const QByteArray& data);

}  // namespace qd::framework
