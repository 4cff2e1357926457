#pragma once

#include "framework/core/json.h"

#include <QString>

#include <optional>

namespace qd::tessary {

using framework::Json;

// How a scenario's structured result is delivered to the host.
struct ScenarioDeliveryCapability {
    std::optional<QString> tool;
    std::optional<QString> schemaId;
    std::optional<QString> renderer;

    // A non-map gives all three absent.
    static ScenarioDeliveryCapability fromJson(const Json& value);
    bool isEmpty() const { return !tool && !schemaId && !renderer; }
    Json toJson() const;
};

// Hints a scenario gives the host application.
struct ScenarioCapabilities {
    std::optional<QString> domain;
    std::optional<QString> profileType;
    std::optional<QString> hostScope;
    std::optional<QString> runtimeScope;
    std::optional<QString> primaryAgentId;
    ScenarioDeliveryCapability delivery;
    // Written inside a nested "ui" map, where the reader finds them.
    std::optional<QString> mode;
    bool supportsVersions = false;

    // A non-map gives the empty capabilities; "mode" and "supportsVersions" come from the nested "ui".
    static ScenarioCapabilities fromJson(const Json& value);
    bool isEmpty() const;
    Json toJson() const;
};

}  // namespace qd::tessary
