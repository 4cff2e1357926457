#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// Results an agent updated on the bench ("BENCH_UPDATES"): each element naming its kind under
// "schemaName" is converted, others stay as they came. An element that cannot be read stays as it
// came too, and is logged.
struct BenchUpdates final : AgentSchema {
    AgentSchemaList schemas;

    static const framework::RecordSchema<BenchUpdates>& schema();
    static BenchUpdates fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "BenchUpdates"; }
};

}  // namespace qd::models
