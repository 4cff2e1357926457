#include "models/agent/page/tag_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TagComponent>& TagComponent::schema() {
    static const RecordSchema<TagComponent> s{
        field("tags", &TagComponent::tags),
    };
    return s;
}

TagComponent TagComponent::fromJson(const Json& json) {
    return framework::fromJson<TagComponent>(json);
}

Json TagComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
