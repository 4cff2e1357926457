#include "models/agent/page/timeline_item.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TimelineItem>& TimelineItem::schema() {
    static const RecordSchema<TimelineItem> s{
        field("time", &TimelineItem::time),
        field("title", &TimelineItem::title),
        field("description", &TimelineItem::description),
        field("status", &TimelineItem::status),
    };
    return s;
}

TimelineItem TimelineItem::fromJson(const Json& json) {
    return framework::fromJson<TimelineItem>(json);
}

Json TimelineItem::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
