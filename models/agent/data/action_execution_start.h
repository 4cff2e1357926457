#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_action.h"
#include "models/agent/data/process_data.h"

#include <QList>
#include <QString>

namespace qd::models {

// A sub-task starts.
struct ActionExecutionStart final : ProcessData {
    AgentAction action;

    static const framework::RecordSchema<ActionExecutionStart>& schema();
    static ActionExecutionStart fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ActionExecutionStart"; }
};

}  // namespace qd::models
