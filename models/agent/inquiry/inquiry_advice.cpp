#include "models/agent/inquiry/inquiry_advice.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<InquiryAdvice>& InquiryAdvice::schema() {
    static const RecordSchema<InquiryAdvice> s{
        field("direction", &InquiryAdvice::direction, Required),
        field("advices", &InquiryAdvice::advices),
    };
    return s;
}

InquiryAdvice InquiryAdvice::fromJson(const Json& json) {
    return framework::fromJson<InquiryAdvice>(json);
}

Json InquiryAdvice::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
