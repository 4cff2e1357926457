#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_action.h"
#include "models/agent/agent_goal.h"

#include <QList>
#include <QString>

namespace qd::models {

// The sub-tasks an agent planned and their goal.
struct AgentPlan {
    QList<AgentAction> actions;
    AgentGoal goal;

    static const framework::RecordSchema<AgentPlan>& schema();
    static AgentPlan fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
