#include "models/agent/agent_goal.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<AgentGoal>& AgentGoal::schema() {
    static const RecordSchema<AgentGoal> s{
        field("name", &AgentGoal::name, Required),
        field("description", &AgentGoal::description, Required),
    };
    return s;
}

AgentGoal AgentGoal::fromJson(const Json& json) {
    return framework::fromJson<AgentGoal>(json);
}

Json AgentGoal::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
