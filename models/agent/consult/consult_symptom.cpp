#include "models/agent/consult/consult_symptom.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ConsultSymptom>& ConsultSymptom::schema() {
    static const RecordSchema<ConsultSymptom> s{
        field("mentalStatusExam", &ConsultSymptom::mentalStatusExam),
        field("symptoms", &ConsultSymptom::symptoms),
        field("timeAndSeverity", &ConsultSymptom::timeAndSeverity),
        field("functionalImpact", &ConsultSymptom::functionalImpact),
        field("diagnosis", &ConsultSymptom::diagnosis),
    };
    return s;
}

ConsultSymptom ConsultSymptom::fromJson(const Json& json) {
    return framework::fromJson<ConsultSymptom>(json);
}

Json ConsultSymptom::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
