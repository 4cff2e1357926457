#pragma once

#include "tessary/core/permission/permission_ruleset.h"

namespace qd::tessary {

// The rule set every permission store starts with: reads allowed except secrets, which ask; writes
// and new files ask except the project's own feature, source and test files; secrets never
// written. Shell commands ask before they run.
struct DefaultPermissions {
    // A new rule set on every call.
    static PermissionRuleset defaults();
};

}  // namespace qd::tessary
