#include "models/agent/charts/visual_charts.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<VisualCharts>& VisualCharts::schema() {
    static const RecordSchema<VisualCharts> s{
        field("charts", &VisualCharts::charts),
    };
    return s;
}

VisualCharts VisualCharts::fromJson(const Json& json) {
    return framework::fromJson<VisualCharts>(json);
}

Json VisualCharts::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
