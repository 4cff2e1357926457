#pragma once

#include <QString>

#include <optional>

namespace qd::models {

enum class ResourceOriginKind { harness, market, local, builtin, aiGenerated };

// Where a registered resource came from; for `harness` the suite or package id.
struct ResourceOrigin {
    ResourceOriginKind kind = ResourceOriginKind::local;
    std::optional<QString> sourceId;

    // "harness(<id>)", "market()", "local()", "builtin", "aiGenerated".
    QString toString() const;
    bool operator==(const ResourceOrigin&) const = default;
};

}  // namespace qd::models
