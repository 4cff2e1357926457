#include "models/agent/agent_action_status.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<AgentActionStatus>& AgentActionStatus::schema() {
    static const RecordSchema<AgentActionStatus> s{
        field("runningTime", &AgentActionStatus::runningTime, Required),
        field("status", &AgentActionStatus::status, Required),
    };
    return s;
}

AgentActionStatus AgentActionStatus::fromJson(const Json& json) {
    return framework::fromJson<AgentActionStatus>(json);
}

Json AgentActionStatus::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
