#include "models/agent/page/input_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<InputComponent>& InputComponent::schema() {
    static const RecordSchema<InputComponent> s{
        field("placeholder", &InputComponent::placeholder),
    };
    return s;
}

InputComponent InputComponent::fromJson(const Json& json) {
    return framework::fromJson<InputComponent>(json);
}

Json InputComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
