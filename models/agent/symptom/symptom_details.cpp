#include "models/agent/symptom/symptom_details.h"

#include "models/agent/card_width.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SymptomDetail>& SymptomDetail::schema() {
    static const RecordSchema<SymptomDetail> s{
        field("name", &SymptomDetail::name, Required),
        field("severity", &SymptomDetail::severity),
        field("onset", &SymptomDetail::onset),
        field("duration", &SymptomDetail::duration),
    };
    return s;
}

SymptomDetail SymptomDetail::fromJson(const Json& json) {
    return framework::fromJson<SymptomDetail>(json);
}

Json SymptomDetail::toJson() const {
    return schema().write(*this);
}

const RecordSchema<SymptomDetails>& SymptomDetails::schema() {
    static const RecordSchema<SymptomDetails> s{
        field("details", &SymptomDetails::details),
    };
    return s;
}

SymptomDetails SymptomDetails::fromJson(const Json& json) {
    return framework::fromJson<SymptomDetails>(json);
}

Json SymptomDetails::toJson() const {
    return schema().write(*this);
}

double SymptomDetails::calculateWidth(double width) const {
    return cardWidth(details.size(), width, width - 150, 150, 150);
}

}  // namespace qd::models
