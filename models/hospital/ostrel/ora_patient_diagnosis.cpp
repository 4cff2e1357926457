#include "models/hospital/ostrel/ora_patient_diagnosis.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientDiagnosis;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("outhospNo", &R::outhospNo),
        field("visitType", &R::visitType),
        field("deptCode", &R::deptCode),
        field("diagnosisType", &R::diagnosisType),
        field("diagnosisCode", &R::diagnosisCode),
        field("diagnosisName", &R::diagnosisName),
        field("serialNo", &R::serialNo),
        field("recordDoctor", &R::recordDoctor),
        field("doctorEmpi", &R::doctorEmpi),
        field("diagnosisTime", &R::diagnosisTime),
    };
    return s;
}

}  // namespace qd::models
