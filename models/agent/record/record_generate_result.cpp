#include "models/agent/record/record_generate_result.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RecordGenerateResult>& RecordGenerateResult::schema() {
    static const RecordSchema<RecordGenerateResult> s{
        field("title", &RecordGenerateResult::title, Required),
        field("content", &RecordGenerateResult::content, Required),
        field("references", &RecordGenerateResult::references),
    };
    return s;
}

RecordGenerateResult RecordGenerateResult::fromJson(const Json& json) {
    return framework::fromJson<RecordGenerateResult>(json);
}

Json RecordGenerateResult::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
