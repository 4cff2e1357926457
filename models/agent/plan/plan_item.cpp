#include "models/agent/plan/plan_item.h"

#include "models/agent/plan/plan_date.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PlanItem>& PlanItem::schema() {
    static const RecordSchema<PlanItem> s{
        field("itemId", &PlanItem::itemId),
        field("itemType", &PlanItem::itemType),
        field("title", &PlanItem::title),
        field("description", &PlanItem::description),
        field("recommendReason", &PlanItem::recommendReason),
        field("estimatedMinutes", &PlanItem::estimatedMinutes),
        field("difficulty", &PlanItem::difficulty),
        field("tags", &PlanItem::tags),
        field("scheduledDate", &PlanItem::scheduledDate),
        field("sourceType", &PlanItem::sourceType),
        field("resourceId", &PlanItem::resourceId),
        field("contentReady", &PlanItem::contentReady),
    };
    return s;
}

PlanItem PlanItem::fromJson(const Json& json) {
    return framework::fromJson<PlanItem>(json);
}

Json PlanItem::toJson() const {
    return schema().write(*this);
}

std::optional<QDateTime> PlanItem::scheduledDateTime() const {
    return parsePlanDate(scheduledDate);
}

}  // namespace qd::models
