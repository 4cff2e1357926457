#include "models/agent/common/deep_report.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<DeepReport>& DeepReport::schema() {
    static const RecordSchema<DeepReport> s{
        field("content", &DeepReport::content, Required),
        field("references", &DeepReport::references),
    };
    return s;
}

DeepReport DeepReport::fromJson(const Json& json) {
    return framework::fromJson<DeepReport>(json);
}

Json DeepReport::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
