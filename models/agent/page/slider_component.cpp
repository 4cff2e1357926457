#include "models/agent/page/slider_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SliderComponent>& SliderComponent::schema() {
    static const RecordSchema<SliderComponent> s{
        field("left", &SliderComponent::left), field("right", &SliderComponent::right),
        field("min", &SliderComponent::min),   field("max", &SliderComponent::max),
        field("step", &SliderComponent::step),
    };
    return s;
}

SliderComponent SliderComponent::fromJson(const Json& json) {
    return framework::fromJson<SliderComponent>(json);
}

Json SliderComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
