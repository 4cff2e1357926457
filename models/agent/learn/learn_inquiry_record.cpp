#include "models/agent/learn/learn_inquiry_record.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<LearnInquiryRecord>& LearnInquiryRecord::schema() {
    static const RecordSchema<LearnInquiryRecord> s{
        field("recordList", &LearnInquiryRecord::recordList, Required),
        field("diagnosisList", &LearnInquiryRecord::diagnosisList, Required),
    };
    return s;
}

LearnInquiryRecord LearnInquiryRecord::fromJson(const Json& json) {
    return framework::fromJson<LearnInquiryRecord>(json);
}

Json LearnInquiryRecord::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
