#include "models/agent/data/action_execution_start.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ActionExecutionStart>& ActionExecutionStart::schema() {
    static const RecordSchema<ActionExecutionStart> s{
        field("action", &ActionExecutionStart::action, Required),
    };
    return s;
}

ActionExecutionStart ActionExecutionStart::fromJson(const Json& json) {
    return framework::fromJson<ActionExecutionStart>(json);
}

Json ActionExecutionStart::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
