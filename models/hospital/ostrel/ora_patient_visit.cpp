#include "models/hospital/ostrel/ora_patient_visit.h"

namespace qd::models {

using framework::field;
using R = OraPatientVisit;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("visitNo", &R::visitNo),
        field("visitDept", &R::visitDept),
        field("deptCode", &R::deptCode),
        field("inhospWard", &R::inhospWard),
        field("wardNo", &R::wardNo),
        field("bedNo", &R::bedNo),
        field("visitAge", &R::visitAge),
        field("visitType", &R::visitType),
        field("serialNo", &R::serialNo),
        field("inhospTime", &R::inhospTime),
        field("outhospTime", &R::outhospTime),
        field("patientName", &R::patientName),
        field("doctorName", &R::doctorName),
        field("profile", &R::profile),
        field("inquiryCount", &R::inquiryCount),
        field("recordCount", &R::recordCount),
    };
    return s;
}

}  // namespace qd::models
