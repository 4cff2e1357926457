#include "models/agent/consult/consult_plan.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ConsultPlan>& ConsultPlan::schema() {
    static const RecordSchema<ConsultPlan> s{
        field("crisisIntervention", &ConsultPlan::crisisIntervention),
        field("presentingIssues", &ConsultPlan::presentingIssues),
        field("clinicalJudgment", &ConsultPlan::clinicalJudgment),
        field("treatmentGoals", &ConsultPlan::treatmentGoals),
    };
    return s;
}

ConsultPlan ConsultPlan::fromJson(const Json& json) {
    return framework::fromJson<ConsultPlan>(json);
}

Json ConsultPlan::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
