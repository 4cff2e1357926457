#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::models {

// Display data of a registered resource. Written, never read back.
struct ResourceMetadata {
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> category;
    QStringList tags;
    // A JSON object of loosely typed values (scenarios keep location, version, model settings).
    std::optional<framework::Json> extra;

    // The present texts, "tags" when not empty, "extra" when present and not empty.
    framework::Json toJson() const;
    bool operator==(const ResourceMetadata&) const = default;
};

}  // namespace qd::models
