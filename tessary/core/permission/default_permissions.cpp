#include "tessary/core/permission/default_permissions.h"

namespace qd::tessary {

PermissionRuleset DefaultPermissions::defaults() {
    // A command line can reach any file, so "bash" asks the user rather than being allowed outright.
    static const char* const config = R"({
        "*": "allow",
        "read": {"*": "allow", "*.env": "ask", "*.env.*": "ask", "*.key": "ask", "*.pem": "ask",
                 "credentials.json": "ask", "secrets.json": "ask", "*.env.example": "allow",
                 "*.env.sample": "allow"},
        "write": {"*": "ask", "features/*.md": "allow", "features/*.dart": "allow", "lib/**/*.dart": "allow",
                  "test/**/*.dart": "allow", "*.env": "deny", "*.key": "deny", "*.pem": "deny",
                  "credentials.json": "deny", "secrets.json": "deny"},
        "create": {"*": "ask", "features/*.md": "allow", "features/*.dart": "allow", "lib/**/*.dart": "allow",
                   "test/**/*.dart": "allow"},
        "bash": "ask",
        "tool": "allow"
    })";
    return PermissionRuleset::fromConfig(framework::Json::parse(config));
}

}  // namespace qd::tessary
