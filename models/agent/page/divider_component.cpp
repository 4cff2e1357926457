#include "models/agent/page/divider_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DividerComponent>& DividerComponent::schema() {
    static const RecordSchema<DividerComponent> s{
        custom<DividerComponent>(
            "schemaName", [](const Json&, DividerComponent&) {},
            [](const DividerComponent&) { return Json("DIVIDER"); }),
    };
    return s;
}

DividerComponent DividerComponent::fromJson(const Json& json) {
    return framework::fromJson<DividerComponent>(json);
}

Json DividerComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
