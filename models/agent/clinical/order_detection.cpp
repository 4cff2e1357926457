#include "models/agent/clinical/order_detection.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<OrderDetection>& OrderDetection::schema() {
    static const RecordSchema<OrderDetection> s{
        field("order", &OrderDetection::order, Required),
        field("detection", &OrderDetection::detection, Required),
        field("level", &OrderDetection::level, Required),
    };
    return s;
}

OrderDetection OrderDetection::fromJson(const Json& json) {
    return framework::fromJson<OrderDetection>(json);
}

Json OrderDetection::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
