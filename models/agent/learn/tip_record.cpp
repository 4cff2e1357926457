#include "models/agent/learn/tip_record.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TipRecord>& TipRecord::schema() {
    static const RecordSchema<TipRecord> s{
        field("title", &TipRecord::title, Required),
        field("content", &TipRecord::content, Required),
    };
    return s;
}

TipRecord TipRecord::fromJson(const Json& json) {
    return framework::fromJson<TipRecord>(json);
}

Json TipRecord::toJson() const {
    return schema().write(*this);
}

const RecordSchema<ParentTipRecord>& ParentTipRecord::schema() {
    static const RecordSchema<ParentTipRecord> s{
        field("title", &ParentTipRecord::title, Required),
        field("tipRecords", &ParentTipRecord::tipRecords, Required),
    };
    return s;
}

ParentTipRecord ParentTipRecord::fromJson(const Json& json) {
    return framework::fromJson<ParentTipRecord>(json);
}

Json ParentTipRecord::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
