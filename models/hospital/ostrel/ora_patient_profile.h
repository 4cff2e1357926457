#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// One patient of the hospital information system. Writes all 30 keys, nulls included.
struct OraPatientProfile {
    ora::Int inhospNo;
    QString patIdNo;
    QString patientName;
    ora::Text patientNo;
    ora::Text visitNo;
    ora::Text sexName;
    ora::Text occupation;
    ora::Text birthDate;  // date-time text
    ora::Int height;
    ora::Int weight;
    framework::Json bmi;  // a number exactly as received, or null
    ora::Text isInhosp;
    ora::Text inhospDept;
    ora::Text deptCode;
    ora::Text inhospWard;
    ora::Text wardNo;
    ora::Text bedNo;
    ora::Text doctorName;
    ora::Text doctorIndexNo;
    ora::Text primaryDoctorName;
    ora::Text primaryDoctorIndex;
    ora::Text fellowDoctorName;
    ora::Text fellowDoctorIndex;
    ora::Text careLevel;
    ora::Text firstVisitTime;
    ora::Text lastVisitTime;
    ora::Text diagnosis;
    ora::Text chiefComplaint;
    ora::Int inquiryCount;
    ora::Int recordCount;

    static const framework::RecordSchema<OraPatientProfile>& schema();

    // Whole years at today's local date; 0 without a birth date. Raises Error for a text that is
    // not a date.
    int age() const;
    bool ageValid() const { return age() > 0; }
    // A bed number that is a number, or any text shorter than 5 characters.
    bool bedNoValid() const;
    // The latest visit (else the first) as "yyyy-MM-dd"; "" without either.
    QString visitTime() const;
};

}  // namespace qd::models
