#include "models/hospital/ostrel/ora_patient_test.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientTest;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("inhospNo", &R::inhospNo),
        field("outhospNo", &R::outhospNo),
        field("serialNo", &R::serialNo),
        field("testId", &R::testId),
        field("testName", &R::testName),
        field("testType", &R::testType),
        field("testStatus", &R::testStatus),
        field("colTime", &R::colTime),
        field("recTime", &R::recTime),
        field("repTime", &R::repTime),
        field("recordDoctor", &R::recordDoctor),
    };
    return s;
}

}  // namespace qd::models
