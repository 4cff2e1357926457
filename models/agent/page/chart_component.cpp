#include "models/agent/page/chart_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ChartComponent>& ChartComponent::schema() {
    static const RecordSchema<ChartComponent> s{
        field("chartType", &ChartComponent::chartType),
        field("chartTitle", &ChartComponent::chartTitle),
        field("ecOption", &ChartComponent::ecOption),
    };
    return s;
}

ChartComponent ChartComponent::fromJson(const Json& json) {
    return framework::fromJson<ChartComponent>(json);
}

Json ChartComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
