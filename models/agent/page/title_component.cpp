#include "models/agent/page/title_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TitleComponent>& TitleComponent::schema() {
    static const RecordSchema<TitleComponent> s{
        field("text", &TitleComponent::text),
        field("level", &TitleComponent::level),
    };
    return s;
}

TitleComponent TitleComponent::fromJson(const Json& json) {
    return framework::fromJson<TitleComponent>(json);
}

Json TitleComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
