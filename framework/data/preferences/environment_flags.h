#pragma once

#include <functional>

namespace qd::framework {

// The three environment flags of the static configuration that choose the preference key family.
// The defaults are the configuration's values before the first environment refresh.
struct EnvironmentFlags {
    bool isDev = true;
    bool isInternal = false;
    bool isInternalDemo = false;
};

// Answers the flags as they stand now; asked again for every key built.
using EnvironmentFlagsSource = std::function<EnvironmentFlags()>;

}  // namespace qd::framework
