#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// An examination report of the hospital information system.
struct OraPatientExam {
    qint64 id = -1;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Int inhospNo;
    ora::Text outhospNo;
    ora::Int serialNo;
    ora::Text examName;
    ora::Text examReport;
    ora::Text examTime;
    ora::Text recordDoctor;
    ora::Text see;

    static const framework::RecordSchema<OraPatientExam>& schema();

    static QString type() { return QStringLiteral("exam"); }
    QString time() const { return ora::timeOrEmpty(examTime); }
};

}  // namespace qd::models
