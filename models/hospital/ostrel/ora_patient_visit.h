#pragma once

#include "models/hospital/ostrel/ora_patient_profile.h"

namespace qd::models {

// One visit of a hospital patient; owns the patient's profile when the reply nests it.
struct OraPatientVisit {
    ora::Int inhospNo;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text visitNo;
    ora::Text visitDept;
    ora::Text deptCode;
    ora::Text inhospWard;
    ora::Text wardNo;
    ora::Text bedNo;
    ora::Int visitAge;
    ora::Int visitType;  // 1 inpatient, 2 outpatient
    ora::Text serialNo;
    ora::Text inhospTime;
    ora::Text outhospTime;
    ora::Text patientName;
    ora::Text doctorName;
    std::optional<OraPatientProfile> profile;
    ora::Int inquiryCount;
    ora::Int recordCount;

    static const framework::RecordSchema<OraPatientVisit>& schema();

    static QString type() { return QStringLiteral("visit"); }
    QString time() const { return ora::timeOrEmpty(inhospTime); }
};

}  // namespace qd::models
