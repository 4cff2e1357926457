#include "models/agent/plan/plan_week.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PlanWeek>& PlanWeek::schema() {
    static const RecordSchema<PlanWeek> s{
        field("weekIndex", &PlanWeek::weekIndex), field("weekLabel", &PlanWeek::weekLabel),
        field("startDate", &PlanWeek::startDate), field("endDate", &PlanWeek::endDate),
        field("weekTheme", &PlanWeek::weekTheme), field("items", &PlanWeek::items),
    };
    return s;
}

PlanWeek PlanWeek::fromJson(const Json& json) {
    return framework::fromJson<PlanWeek>(json);
}

Json PlanWeek::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
