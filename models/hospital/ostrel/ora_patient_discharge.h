#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// A discharge record of the hospital information system. The condition at discharge travels under "outshopStatus".
struct OraPatientDischarge {
    qint64 id = 0;
    ora::Int inhospNo;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text outhospNo;
    ora::Text inhospDept;
    ora::Text deptCode;
    ora::Int inhospAge;
    ora::Text process;
    ora::Text efficacy;
    ora::Text inhospDiagnosis;
    ora::Text outhospDiagnosis;
    ora::Text inhospStatus;
    ora::Text outshopStatus;
    ora::Text outHospOrders;
    ora::Int serialNo;
    ora::Text recordDoctor;
    ora::Text doctorEmpi;
    ora::Text recordTime;

    static const framework::RecordSchema<OraPatientDischarge>& schema();

    static QString type() { return QStringLiteral("discharge"); }
    QString time() const { return ora::timeOrEmpty(recordTime); }

    // The document as Markdown: one "#### label：" section per field that is not null. Raises
    // Error when the record time is not a date-time.
    QString formatText() const;
    // Takes over the document texts of a fuller copy of the same record.
    void copyFrom(const OraPatientDischarge& other);
};

}  // namespace qd::models
