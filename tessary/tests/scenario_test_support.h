#pragma once

#include "framework/core/canonical_json.h"
#include "framework/core/json.h"

#include <QString>

#include <string_view>

namespace qd::test {

// The exact text a value is written and hashed as.
inline QString writtenText(const framework::Json& value) {
    return QString::fromUtf8(framework::canonicalJson(value));
}

// Parses hand-written JSON keeping key order and number kinds (7 stays an integer, 7.0 a real).
inline framework::Json parsedJson(std::string_view text) {
    return framework::Json::parse(text);
}

}  // namespace qd::test
