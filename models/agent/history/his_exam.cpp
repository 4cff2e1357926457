#include "models/agent/history/his_exam.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<HisExamItem>& HisExamItem::schema() {
    static const RecordSchema<HisExamItem> s{
        field("name", &HisExamItem::name, Required),
        field("amount", &HisExamItem::amount),
        field("unit", &HisExamItem::unit),
    };
    return s;
}

HisExamItem HisExamItem::fromJson(const Json& json) {
    return framework::fromJson<HisExamItem>(json);
}

Json HisExamItem::toJson() const {
    return schema().write(*this);
}

const RecordSchema<HisExam>& HisExam::schema() {
    static const RecordSchema<HisExam> s{
        field("items", &HisExam::items),
    };
    return s;
}

HisExam HisExam::fromJson(const Json& json) {
    return framework::fromJson<HisExam>(json);
}

Json HisExam::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
