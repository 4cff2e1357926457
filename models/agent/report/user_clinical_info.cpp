#include "models/agent/report/user_clinical_info.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<UserClinicalInfo>& UserClinicalInfo::schema() {
    static const RecordSchema<UserClinicalInfo> s{
        field("clinicalId", &UserClinicalInfo::clinicalId, Required),
        field("name", &UserClinicalInfo::name, Required),
        field("clinicalNum", &UserClinicalInfo::clinicalNum, Required),
        field("gender", &UserClinicalInfo::gender, Required),
        field("age", &UserClinicalInfo::age, Required),
    };
    return s;
}

UserClinicalInfo UserClinicalInfo::fromJson(const Json& json) {
    return framework::fromJson<UserClinicalInfo>(json);
}

Json UserClinicalInfo::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
