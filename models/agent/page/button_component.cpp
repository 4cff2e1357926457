#include "models/agent/page/button_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ButtonComponent>& ButtonComponent::schema() {
    static const RecordSchema<ButtonComponent> s{
        field("text", &ButtonComponent::text),
    };
    return s;
}

ButtonComponent ButtonComponent::fromJson(const Json& json) {
    return framework::fromJson<ButtonComponent>(json);
}

Json ButtonComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
