#include "models/agent/agent_action.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<AgentAction>& AgentAction::schema() {
    static const RecordSchema<AgentAction> s{
        field("name", &AgentAction::name, Required),
        field("description", &AgentAction::description, Required),
        field("canRerun", &AgentAction::canRerun, Required),
    };
    return s;
}

AgentAction AgentAction::fromJson(const Json& json) {
    return framework::fromJson<AgentAction>(json);
}

Json AgentAction::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
