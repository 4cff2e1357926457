#include "models/agent/inquiry/exam_advice.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ExamAdvice>& ExamAdvice::schema() {
    static const RecordSchema<ExamAdvice> s{
        field("direction", &ExamAdvice::direction, Required),
        field("advices", &ExamAdvice::advices),
    };
    return s;
}

ExamAdvice ExamAdvice::fromJson(const Json& json) {
    return framework::fromJson<ExamAdvice>(json);
}

Json ExamAdvice::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
