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

    bool isEmpty() const;
    Json toJson() const;
};

}  // namespace qd::tessary
