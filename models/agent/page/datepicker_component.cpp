#include "models/agent/page/datepicker_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DatepickerComponent>& DatepickerComponent::schema() {
    static const RecordSchema<DatepickerComponent> s{
        field("layout", &DatepickerComponent::layout),
    };
    return s;
}

DatepickerComponent DatepickerComponent::fromJson(const Json& json) {
    return framework::fromJson<DatepickerComponent>(json);
}

Json DatepickerComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
