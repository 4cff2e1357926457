#include "models/agent/symptom/syndrome_details.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SyndromeDetail>& SyndromeDetail::schema() {
    static const RecordSchema<SyndromeDetail> s{
        field("name", &SyndromeDetail::name, Required),
        field("description", &SyndromeDetail::description),
        field("symptomList", &SyndromeDetail::symptomList),
    };
    return s;
}

SyndromeDetail SyndromeDetail::fromJson(const Json& json) {
    return framework::fromJson<SyndromeDetail>(json);
}

Json SyndromeDetail::toJson() const {
    return schema().write(*this);
}

const RecordSchema<SyndromeDetails>& SyndromeDetails::schema() {
    static const RecordSchema<SyndromeDetails> s{
        field("details", &SyndromeDetails::details),
    };
    return s;
}

SyndromeDetails SyndromeDetails::fromJson(const Json& json) {
    return framework::fromJson<SyndromeDetails>(json);
}

Json SyndromeDetails::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
