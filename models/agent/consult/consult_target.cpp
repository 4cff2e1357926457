#include "models/agent/consult/consult_target.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ConsultTarget>& ConsultTarget::schema() {
    static const RecordSchema<ConsultTarget> s{
        field("reason", &ConsultTarget::reason),
        field("currentIssues", &ConsultTarget::currentIssues),
        field("specificGoals", &ConsultTarget::specificGoals),
        field("wellnessScore", &ConsultTarget::wellnessScore),
    };
    return s;
}

ConsultTarget ConsultTarget::fromJson(const Json& json) {
    return framework::fromJson<ConsultTarget>(json);
}

Json ConsultTarget::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
