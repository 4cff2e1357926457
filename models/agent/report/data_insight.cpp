#include "models/agent/report/data_insight.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DataInsight>& DataInsight::schema() {
    static const RecordSchema<DataInsight> s{
        field("content", &DataInsight::content, Required),
    };
    return s;
}

DataInsight DataInsight::fromJson(const Json& json) {
    return framework::fromJson<DataInsight>(json);
}

Json DataInsight::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
