#include "models/agent/page/layout_component.h"

#include "models/agent/page/page_component_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LayoutComponent>& LayoutComponent::schema() {
    static const RecordSchema<LayoutComponent> s{
        field("layout", &LayoutComponent::layout),
        field("children", &LayoutComponent::children),
    };
    return s;
}

LayoutComponent LayoutComponent::fromJson(const Json& json) {
    return framework::fromJson<LayoutComponent>(json);
}

Json LayoutComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
