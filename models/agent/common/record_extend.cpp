#include "models/agent/common/record_extend.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<RecordExtend>& RecordExtend::schema() {
    static const RecordSchema<RecordExtend> s{
        field("propName", &RecordExtend::propName, Required),
        field("title", &RecordExtend::title, Required),
        field("content", &RecordExtend::content, Required),
        field("schemaName", &RecordExtend::schemaName, Required),
        field("advices", &RecordExtend::advices),
    };
    return s;
}

RecordExtend RecordExtend::fromJson(const Json& json) {
    return framework::fromJson<RecordExtend>(json);
}

Json RecordExtend::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
