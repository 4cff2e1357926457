#include "models/agent/charts/visual_chart.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<VisualChart>& VisualChart::schema() {
    static const RecordSchema<VisualChart> s{
        field("title", &VisualChart::title, Required),
        field("type", &VisualChart::type, Required),
        field("explain", &VisualChart::explain),
        field("option", &VisualChart::option, Required),
    };
    return s;
}

VisualChart VisualChart::fromJson(const Json& json) {
    return framework::fromJson<VisualChart>(json);
}

Json VisualChart::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
