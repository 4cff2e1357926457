#include "models/agent/history/his_process.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<HisProcessItem>& HisProcessItem::schema() {
    static const RecordSchema<HisProcessItem> s{
        field("datetime", &HisProcessItem::datetime, Required),
        field("content", &HisProcessItem::content, Required),
        field("location", &HisProcessItem::location),
    };
    return s;
}

HisProcessItem HisProcessItem::fromJson(const Json& json) {
    return framework::fromJson<HisProcessItem>(json);
}

Json HisProcessItem::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisProcess>& HisProcess::schema() {
    static const RecordSchema<HisProcess> s{
        field("items", &HisProcess::items),
    };
    return s;
}

HisProcess HisProcess::fromJson(const Json& json) {
    return framework::fromJson<HisProcess>(json);
}

Json HisProcess::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
