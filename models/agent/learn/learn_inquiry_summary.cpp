#include "models/agent/learn/learn_inquiry_summary.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LearnInquirySummary>& LearnInquirySummary::schema() {
    static const RecordSchema<LearnInquirySummary> s{
        field("content", &LearnInquirySummary::content, Required),
    };
    return s;
}

LearnInquirySummary LearnInquirySummary::fromJson(const Json& json) {
    return framework::fromJson<LearnInquirySummary>(json);
}

Json LearnInquirySummary::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
