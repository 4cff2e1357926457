#pragma once

#include "framework/core/json.h"

#include <string>
#include <string_view>

// The compact text of Json::dump() written and read back in one direct pass each, for code that
// hands a value on as if it had come over the wire (the local chat engine publishes every card
// that way). Both give exactly what the library gives; they only skip its per-character work.
namespace qd::framework {

// Appends value.dump() to `out`. Throws what dump() throws (a text that is not UTF-8).
void appendDumpText(const Json& value, std::string& out);

// What parseJson gives for a text of Json::dump(): non-negative integers come back unsigned, a
// non-finite number written as null stays null. A text in any other form (white space, a number
// form dump() does not write, bad syntax, nesting past kMaxJsonDepth) goes through parseJson, so
// the answer never differs; the one thing not checked is a key repeated within one object, which
// dump() never writes.
Json readDumpedJson(std::string_view text);

// Makes `target` what readDumpedJson(text) gives, reusing the strings and containers it holds
// where the text has the same shape: for reading a text back into the value it was just written
// from, without building a second tree and taking the first apart.
void readDumpedJsonInto(std::string_view text, Json& target);

}  // namespace qd::framework
