#include "models/agent/data/action_execution_result.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ActionExecutionResult>& ActionExecutionResult::schema() {
    static const RecordSchema<ActionExecutionResult> s{
        field("action", &ActionExecutionResult::action, Required),
        field("actionStatus", &ActionExecutionResult::actionStatus, Required),
        field("runningTime", &ActionExecutionResult::runningTime, Required),
    };
    return s;
}

ActionExecutionResult ActionExecutionResult::fromJson(const Json& json) {
    return framework::fromJson<ActionExecutionResult>(json);
}

Json ActionExecutionResult::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
