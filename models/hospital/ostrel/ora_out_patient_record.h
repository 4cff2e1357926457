#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// An outpatient record of the hospital information system.
struct OraOutPatientRecord {
    framework::Json id;  // any JSON value, kept as received
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text outhospNo;
    ora::Int visitAge;
    ora::Int visitType;
    ora::Text visitDept;
    ora::Text deptCode;
    ora::Text serialNo;
    ora::Text chiefComplaint;
    ora::Text hisPresent;
    ora::Text hisPast;
    ora::Text hisSurgery;
    ora::Text hisAllergy;
    ora::Text hisMarital;
    ora::Text hisFamily;
    ora::Text exaMental;
    ora::Text exaAuxiliary;
    ora::Text orders;
    ora::Text treatment;
    ora::Text drugReport;
    ora::Text hisInfectious;
    ora::Text recordDoctor;
    ora::Text recordTime;

    static const framework::RecordSchema<OraOutPatientRecord>& schema();

    static QString type() { return QStringLiteral("outRecord"); }
    QString time() const { return ora::timeOrEmpty(recordTime); }

    // The document as Markdown: one "#### label：" section per field that is not null. The record time
    // is shown as stored.
    QString formatText() const;
    // Takes over the document texts of a fuller copy of the same record.
    void copyFrom(const OraOutPatientRecord& other);
};

}  // namespace qd::models
