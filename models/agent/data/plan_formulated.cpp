#include "models/agent/data/plan_formulated.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PlanFormulated>& PlanFormulated::schema() {
    static const RecordSchema<PlanFormulated> s{
        field("plan", &PlanFormulated::plan, Required),
    };
    return s;
}

PlanFormulated PlanFormulated::fromJson(const Json& json) {
    return framework::fromJson<PlanFormulated>(json);
}

Json PlanFormulated::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
