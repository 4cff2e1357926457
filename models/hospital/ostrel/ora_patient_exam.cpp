#include "models/hospital/ostrel/ora_patient_exam.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientExam;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("inhospNo", &R::inhospNo),
        field("outhospNo", &R::outhospNo),
        field("serialNo", &R::serialNo),
        field("examName", &R::examName),
        field("examReport", &R::examReport),
        field("examTime", &R::examTime),
        field("recordDoctor", &R::recordDoctor),
        field("see", &R::see),
    };
    return s;
}

}  // namespace qd::models
