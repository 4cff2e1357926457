#include "models/agent/consult/consult_profile.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<ConsultProfile>& ConsultProfile::schema() {
    static const RecordSchema<ConsultProfile> s{
        field("name", &ConsultProfile::name),
        field("gender", &ConsultProfile::gender),
        field("age", &ConsultProfile::age),
        field("occupation", &ConsultProfile::occupation),
        field("education", &ConsultProfile::education),
        field("maritalStatus", &ConsultProfile::maritalStatus),
        field("culturalBackground", &ConsultProfile::culturalBackground),
        field("medication", &ConsultProfile::medication),
        field("treatmentHistory", &ConsultProfile::treatmentHistory),
    };
    return s;
}

ConsultProfile ConsultProfile::fromJson(const Json& json) {
    return framework::fromJson<ConsultProfile>(json);
}

Json ConsultProfile::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
