#include "models/agent/record/record_processed_result.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RecordProcessedResult>& RecordProcessedResult::schema() {
    static const RecordSchema<RecordProcessedResult> s{
        field("needProcess", &RecordProcessedResult::needProcess, Required),
        field("content", &RecordProcessedResult::content, Required),
    };
    return s;
}

RecordProcessedResult RecordProcessedResult::fromJson(const Json& json) {
    return framework::fromJson<RecordProcessedResult>(json);
}

Json RecordProcessedResult::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
