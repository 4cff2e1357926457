#include "models/hospital/ostrel/ora_patient_profile.h"

#include "framework/core/text_checks.h"
#include "framework/utils/date_util.h"

namespace qd::models {

using framework::field;
using framework::Json;
using framework::JsonPath;
using framework::Required;
using R = OraPatientProfile;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo, Required),
        field("patientName", &R::patientName, Required),
        field("patientNo", &R::patientNo),
        field("visitNo", &R::visitNo),
        field("sexName", &R::sexName),
        field("occupation", &R::occupation),
        field("birthDate", &R::birthDate),
        field("height", &R::height),
        field("weight", &R::weight),
        framework::custom<R>(
            "bmi",
            [](const Json& value, R& r, const JsonPath& path) {
                if (!value.is_null() && !value.is_number()) {
                    path.failType("a number", value);
                }
                r.bmi = value;
            },
            [](const R& r) { return r.bmi; }),
        field("isInhosp", &R::isInhosp),
        field("inhospDept", &R::inhospDept),
        field("deptCode", &R::deptCode),
        field("inhospWard", &R::inhospWard),
        field("wardNo", &R::wardNo),
        field("bedNo", &R::bedNo),
        field("doctorName", &R::doctorName),
        field("doctorIndexNo", &R::doctorIndexNo),
        field("primaryDoctorName", &R::primaryDoctorName),
        field("primaryDoctorIndex", &R::primaryDoctorIndex),
        field("fellowDoctorName", &R::fellowDoctorName),
        field("fellowDoctorIndex", &R::fellowDoctorIndex),
        field("careLevel", &R::careLevel),
        field("firstVisitTime", &R::firstVisitTime),
        field("lastVisitTime", &R::lastVisitTime),
        field("diagnosis", &R::diagnosis),
        field("chiefComplaint", &R::chiefComplaint),
        field("inquiryCount", &R::inquiryCount),
        field("recordCount", &R::recordCount),
    };
    return s;
}

int R::age() const {
    if (!birthDate || birthDate->isEmpty()) {
        return 0;
    }
    return framework::calculateAge(*birthDate);
}

bool R::bedNoValid() const {
    if (!bedNo || bedNo->isEmpty()) {
        return false;
    }
    return framework::isNumber(*bedNo) || bedNo->size() < 5;
}

QString R::visitTime() const {
    const ora::Text& when = lastVisitTime ? lastVisitTime : firstVisitTime;
    return when ? framework::formatLocalTime(*when) : QString();
}

}  // namespace qd::models
