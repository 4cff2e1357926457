#include "models/agent/page/metric_component.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MetricComponent>& MetricComponent::schema() {
    static const RecordSchema<MetricComponent> s{
        field("metricLabel", &MetricComponent::metricLabel),
        field("metricValue", &MetricComponent::metricValue),
        field("metricUnit", &MetricComponent::metricUnit),
        field("metricTrend", &MetricComponent::metricTrend),
    };
    return s;
}

MetricComponent MetricComponent::fromJson(const Json& json) {
    return framework::fromJson<MetricComponent>(json);
}

Json MetricComponent::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
