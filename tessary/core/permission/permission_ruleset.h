#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_config.h"

namespace qd::tessary {

// Operation kind ("read", "write", "create", "bash", "tool", "*" or any other) → its config.
struct PermissionRuleset {
    PermissionConfig::Nested categories;

    // Reads every member in order; the first bad value raises PermissionFormatError.
    static PermissionRuleset fromConfig(const framework::Json& map);
    framework::Json toMap() const;
    framework::Json toJson() const { return toMap(); }
    const PermissionConfig* category(const QString& name) const;
    // "PermissionRuleset(categories: a, b)"
    QString toString() const;
    // Same categories with equal configs, in any order.
    bool operator==(const PermissionRuleset& other) const;
};

}  // namespace qd::tessary
