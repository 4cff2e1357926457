#include "models/agent/consult/consult_reason.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ConsultReason>& ConsultReason::schema() {
    static const RecordSchema<ConsultReason> s{
        field("riskFactors", &ConsultReason::riskFactors),
        field("triggers", &ConsultReason::triggers),
        field("perpetuatingFactors", &ConsultReason::perpetuatingFactors),
        field("protectiveFactors", &ConsultReason::protectiveFactors),
        field("presentingIssues", &ConsultReason::presentingIssues),
    };
    return s;
}

ConsultReason ConsultReason::fromJson(const Json& json) {
    return framework::fromJson<ConsultReason>(json);
}

Json ConsultReason::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
