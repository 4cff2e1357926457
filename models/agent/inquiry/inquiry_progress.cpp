#include "models/agent/inquiry/inquiry_progress.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<InquiryItemStatus>& InquiryItemStatus::schema() {
    static const RecordSchema<InquiryItemStatus> s{
        field("item", &InquiryItemStatus::item, Required),
        field("finished", &InquiryItemStatus::finished, Required),
    };
    return s;
}

InquiryItemStatus InquiryItemStatus::fromJson(const Json& json) {
    return framework::fromJson<InquiryItemStatus>(json);
}

Json InquiryItemStatus::toJson() const {
    return schema().write(*this);
}

const RecordSchema<InquiryProgress>& InquiryProgress::schema() {
    static const RecordSchema<InquiryProgress> s{
        field("progress", &InquiryProgress::progress, Required),
        field("itemStatuses", &InquiryProgress::itemStatuses),
    };
    return s;
}

InquiryProgress InquiryProgress::fromJson(const Json& json) {
    return framework::fromJson<InquiryProgress>(json);
}

Json InquiryProgress::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
