#include "models/agent/data/object_bound.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ObjectBound>& ObjectBound::schema() {
    static const RecordSchema<ObjectBound> s{
        field("response", &ObjectBound::response),
    };
    return s;
}

ObjectBound ObjectBound::fromJson(const Json& json) {
    return framework::fromJson<ObjectBound>(json);
}

Json ObjectBound::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
