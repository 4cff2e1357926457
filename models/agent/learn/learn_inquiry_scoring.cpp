#include "models/agent/learn/learn_inquiry_scoring.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LearnInquiryScoring>& LearnInquiryScoring::schema() {
    static const RecordSchema<LearnInquiryScoring> s{
        field("score", &LearnInquiryScoring::score, Required),
        field("totalScore", &LearnInquiryScoring::totalScore, Required),
        field("info", &LearnInquiryScoring::info, Required),
        field("title", &LearnInquiryScoring::title, Required),
        field("prop", &LearnInquiryScoring::prop, Required),
    };
    return s;
}

LearnInquiryScoring LearnInquiryScoring::fromJson(const Json& json) {
    return framework::fromJson<LearnInquiryScoring>(json);
}

Json LearnInquiryScoring::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
