#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_action.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace qd::tessary {

// One action, or a map from pattern (or sub-category) to a further config, in insertion order.
struct PermissionConfig {
    using Nested = QList<std::pair<QString, PermissionConfig>>;

    std::optional<PermissionAction> action;
    std::shared_ptr<const Nested> nested;

    // Text → action; object → nested; anything else raises "Invalid permission config: " + value.
    static PermissionConfig fromValue(const framework::Json& value);
    framework::Json toMap() const;
    // "PermissionConfig(action: allow)", "PermissionConfig(nested: N entries)" or "PermissionConfig(empty)".
    QString toString() const;
    // Same action and the very same nested map.
    bool operator==(const PermissionConfig& other) const;
};

}  // namespace qd::tessary
