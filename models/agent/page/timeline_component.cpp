#include "models/agent/page/timeline_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TimelineComponent>& TimelineComponent::schema() {
    static const RecordSchema<TimelineComponent> s{
        field("items", &TimelineComponent::items),
    };
    return s;
}

TimelineComponent TimelineComponent::fromJson(const Json& json) {
    return framework::fromJson<TimelineComponent>(json);
}

Json TimelineComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
