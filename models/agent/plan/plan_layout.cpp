#include "models/agent/plan/plan_layout.h"

#include "models/agent/plan/plan_date.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PlanLayout>& PlanLayout::schema() {
    static const RecordSchema<PlanLayout> s{
        field("planId", &PlanLayout::planId),         field("title", &PlanLayout::title),
        field("subtitle", &PlanLayout::subtitle),     field("summary", &PlanLayout::summary),
        field("startDate", &PlanLayout::startDate),   field("endDate", &PlanLayout::endDate),
        field("totalWeeks", &PlanLayout::totalWeeks), field("weeks", &PlanLayout::weeks),
        field("stats", &PlanLayout::stats),
    };
    return s;
}

PlanLayout PlanLayout::fromJson(const Json& json) {
    return framework::fromJson<PlanLayout>(json);
}

Json PlanLayout::toJson() const {
    return schema().write(*this);
}

std::optional<QDateTime> PlanLayout::startDateTime() const {
    return parsePlanDate(startDate);
}

}  // namespace qd::models
