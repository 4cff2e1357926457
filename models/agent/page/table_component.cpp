#include "models/agent/page/table_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TableComponent>& TableComponent::schema() {
    static const RecordSchema<TableComponent> s{
        field("tableHeaders", &TableComponent::tableHeaders),
        field("tableRows", &TableComponent::tableRows),
    };
    return s;
}

TableComponent TableComponent::fromJson(const Json& json) {
    return framework::fromJson<TableComponent>(json);
}

Json TableComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
