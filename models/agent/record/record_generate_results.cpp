#include "models/agent/record/record_generate_results.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RecordGenerateResults>& RecordGenerateResults::schema() {
    static const RecordSchema<RecordGenerateResults> s{
        field("results", &RecordGenerateResults::results),
    };
    return s;
}

RecordGenerateResults RecordGenerateResults::fromJson(const Json& json) {
    return framework::fromJson<RecordGenerateResults>(json);
}

Json RecordGenerateResults::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
