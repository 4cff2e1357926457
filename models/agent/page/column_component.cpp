#include "models/agent/page/column_component.h"

#include "models/agent/page/page_component_convert.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ColumnComponent>& ColumnComponent::schema() {
    static const RecordSchema<ColumnComponent> s{
        field("children", &ColumnComponent::children),
    };
    return s;
}

ColumnComponent ColumnComponent::fromJson(const Json& json) {
    return framework::fromJson<ColumnComponent>(json);
}

Json ColumnComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
