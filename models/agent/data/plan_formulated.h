#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_plan.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// The plan an agent made.
struct PlanFormulated final : ProcessData {
    AgentPlan plan;

    static const framework::RecordSchema<PlanFormulated>& schema();
    static PlanFormulated fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PlanFormulated"; }
};

}  // namespace qd::models
