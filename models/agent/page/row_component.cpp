#include "models/agent/page/row_component.h"

#include "models/agent/page/page_component_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RowComponent>& RowComponent::schema() {
    static const RecordSchema<RowComponent> s{
        field("children", &RowComponent::children),
    };
    return s;
}

RowComponent RowComponent::fromJson(const Json& json) {
    return framework::fromJson<RowComponent>(json);
}

Json RowComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
