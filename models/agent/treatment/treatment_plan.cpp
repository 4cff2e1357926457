#include "models/agent/treatment/treatment_plan.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TreatmentPhase>& TreatmentPhase::schema() {
    static const RecordSchema<TreatmentPhase> s{
        field("phase", &TreatmentPhase::phase, Required), field("description", &TreatmentPhase::description),
        field("duration", &TreatmentPhase::duration),     field("notes", &TreatmentPhase::notes),
        field("references", &TreatmentPhase::references),
    };
    return s;
}

TreatmentPhase TreatmentPhase::fromJson(const Json& json) {
    return framework::fromJson<TreatmentPhase>(json);
}

Json TreatmentPhase::toJson() const {
    return schema().write(*this);
}

const RecordSchema<TreatmentPlan>& TreatmentPlan::schema() {
    static const RecordSchema<TreatmentPlan> s{
        field("phases", &TreatmentPlan::phases),
    };
    return s;
}

TreatmentPlan TreatmentPlan::fromJson(const Json& json) {
    return framework::fromJson<TreatmentPlan>(json);
}

Json TreatmentPlan::toJson() const {
    return schema().write(*this);
}

double TreatmentPlan::calculateWidth(double width) const {
    return cardWidth(phases.size(), width, width - 110, 110, 400);
}

}  // namespace qd::models
