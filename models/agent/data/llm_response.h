#pragma once

#include "framework/core/record.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A model answer, kept as sent. `prompt` is filled later from the matching request: written, never read.
// `convertedSchema` is the converted result, set by the event reader; neither read nor written.
struct LlmResponse final : ProcessData {
    framework::Json response;
    std::optional<QString> runningTime;
    std::optional<QString> prompt;
    AgentSchemaPtr convertedSchema;

    static const framework::RecordSchema<LlmResponse>& schema();
    static LlmResponse fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LlmResponse"; }
};

}  // namespace qd::models
