#include "models/agent/agent_plan.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<AgentPlan>& AgentPlan::schema() {
    static const RecordSchema<AgentPlan> s{
        field("actions", &AgentPlan::actions, Required),
        field("goal", &AgentPlan::goal, Required),
    };
    return s;
}

AgentPlan AgentPlan::fromJson(const Json& json) {
    return framework::fromJson<AgentPlan>(json);
}

Json AgentPlan::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
