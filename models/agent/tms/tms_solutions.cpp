#include "models/agent/tms/tms_solutions.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<TmsSolution>& TmsSolution::schema() {
    static const RecordSchema<TmsSolution> s{
        field("treatmentGoal", &TmsSolution::treatmentGoal, Required),
        field("target", &TmsSolution::target),
        field("energy", &TmsSolution::energy),
        field("frequency", &TmsSolution::frequency),
        field("pulseDuration", &TmsSolution::pulseDuration),
        field("pulseInterval", &TmsSolution::pulseInterval),
        field("pulsesPerTreatment", &TmsSolution::pulsesPerTreatment),
        field("contraindications", &TmsSolution::contraindications),
        field("references", &TmsSolution::references),
        field("schemeDescription", &TmsSolution::schemeDescription),
        field("courseDescription", &TmsSolution::courseDescription),
        field("scopeDescription", &TmsSolution::scopeDescription),
        field("operatingInstructions", &TmsSolution::operatingInstructions),
        field("treatmentPlan", &TmsSolution::treatmentPlan),
        field("courseSettings", &TmsSolution::courseSettings),
        field("treatmentTime", &TmsSolution::treatmentTime),
    };
    return s;
}

TmsSolution TmsSolution::fromJson(const Json& json) {
    return framework::fromJson<TmsSolution>(json);
}

Json TmsSolution::toJson() const {
    return schema().write(*this);
}

const RecordSchema<TmsSolutions>& TmsSolutions::schema() {
    static const RecordSchema<TmsSolutions> s{
        field("solutions", &TmsSolutions::solutions),
    };
    return s;
}

TmsSolutions TmsSolutions::fromJson(const Json& json) {
    return framework::fromJson<TmsSolutions>(json);
}

Json TmsSolutions::toJson() const {
    return schema().write(*this);
}

double TmsSolutions::calculateWidth(double width) const {
    return cardWidth(solutions.size(), width, -1, 0, 150);
}

}  // namespace qd::models
