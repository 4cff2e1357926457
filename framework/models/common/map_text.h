#pragma once

#include "framework/core/json.h"

#include <QString>

namespace qd::framework {

// The plain text form some callers pass instead of JSON: texts unquoted, objects as
// "{key: value, key: value}", lists as "[a, b]", null as "null", reals always with a fraction
// ("1.0"). It cannot be read back: a text holding ", " or ": " is indistinguishable.
QString mapText(const Json& value);

}  // namespace qd::framework
