#include "models/agent/data/goal_achieved.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<GoalAchieved>& GoalAchieved::schema() {
    static const RecordSchema<GoalAchieved> s{
        field("goal", &GoalAchieved::goal, Required),
    };
    return s;
}

GoalAchieved GoalAchieved::fromJson(const Json& json) {
    return framework::fromJson<GoalAchieved>(json);
}

Json GoalAchieved::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
