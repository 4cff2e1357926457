#pragma once

#include "framework/core/record.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// A bound result object, kept as sent. `convertedSchema` is the converted result, set by the event reader;
// neither read nor written.
struct ObjectBound final : ProcessData {
    framework::Json response;
    AgentSchemaPtr convertedSchema;

    static const framework::RecordSchema<ObjectBound>& schema();
    static ObjectBound fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ObjectBound"; }
};

}  // namespace qd::models
