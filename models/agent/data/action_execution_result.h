#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_action.h"
#include "models/agent/agent_action_status.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// A sub-task finished.
struct ActionExecutionResult final : ProcessData {
    AgentAction action;
    AgentActionStatus actionStatus;
    QString runningTime;

    static const framework::RecordSchema<ActionExecutionResult>& schema();
    static ActionExecutionResult fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ActionExecutionResult"; }
};

}  // namespace qd::models
