#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_goal.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// The goal an agent reached (also its progress updates).
struct GoalAchieved final : ProcessData {
    AgentGoal goal;

    static const framework::RecordSchema<GoalAchieved>& schema();
    static GoalAchieved fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "GoalAchieved"; }
};

}  // namespace qd::models
