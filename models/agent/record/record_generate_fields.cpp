#include "models/agent/record/record_generate_fields.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RecordGenerateFields>& RecordGenerateFields::schema() {
    static const RecordSchema<RecordGenerateFields> s{
        field("fields", &RecordGenerateFields::fields),
    };
    return s;
}

RecordGenerateFields RecordGenerateFields::fromJson(const Json& json) {
    return framework::fromJson<RecordGenerateFields>(json);
}

Json RecordGenerateFields::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
