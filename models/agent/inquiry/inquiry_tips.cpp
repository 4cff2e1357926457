#include "models/agent/inquiry/inquiry_tips.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<InquiryTips>& InquiryTips::schema() {
    static const RecordSchema<InquiryTips> s{
        field("info", &InquiryTips::info, Required),
        field("tips", &InquiryTips::tips),
    };
    return s;
}

InquiryTips InquiryTips::fromJson(const Json& json) {
    return framework::fromJson<InquiryTips>(json);
}

Json InquiryTips::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
