#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>
#include <string_view>

namespace qd::tessary {

// A value's plain text as the structured-output records show it: texts as they are, "null",
// numbers in their shortest form, objects as "{key: value}", lists as "[a, b]".
QString outputValueText(const framework::Json& value);

// The text of `object[key]`; none when `object` is no object, lacks the key or holds null there.
std::optional<QString> outputMemberText(const framework::Json& object, std::string_view key);

}  // namespace qd::tessary
