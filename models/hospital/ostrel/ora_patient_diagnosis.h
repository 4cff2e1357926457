#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// A diagnosis entry of the hospital information system; `diagnosisType` 2 on admission, 3 on discharge.
struct OraPatientDiagnosis {
    framework::Json id;  // any JSON value, kept as received
    ora::Int inhospNo;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text outhospNo;
    ora::Int visitType;
    ora::Text deptCode;
    ora::Int diagnosisType;
    ora::Text diagnosisCode;
    ora::Text diagnosisName;
    ora::Int serialNo;
    ora::Text recordDoctor;
    ora::Text doctorEmpi;
    ora::Text diagnosisTime;

    static const framework::RecordSchema<OraPatientDiagnosis>& schema();

    static QString type() { return QStringLiteral("diagnosis"); }
    QString time() const { return ora::timeOrEmpty(diagnosisTime); }
};

}  // namespace qd::models
