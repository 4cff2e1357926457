#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QString>

namespace qd::tessary {

// The scenario a scenario was copied from.
struct ScenarioForkInfo {
    QString sourceScenarioId;
    QString sourceVersion;
    QString sourceContentSha256;
    // Kept to the microsecond, since a fork time read from a peer may carry them.
    UtcMicroseconds forkedAt{};

    // Raises ScenarioFormatError ("Scenario fork metadata must be an object", "... is incomplete").
    static ScenarioForkInfo fromJson(const Json& value);
    // "forkedAt" as ISO 8601 UTC text with a trailing "Z".
    Json toJson() const;
};

}  // namespace qd::tessary
