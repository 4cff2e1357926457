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
    // Same action and nested maps with the same keys and equal configs, in any order: two
    // configurations read from equal maps are equal.
    bool operator==(const PermissionConfig& other) const;
    // Agrees with operator==: independent of the order of nested keys. Found by argument lookup only.
    friend size_t qHash(const PermissionConfig& config, size_t seed) { return config.hash() ^ seed; }
    size_t hash() const;
};

}  // namespace qd::tessary
