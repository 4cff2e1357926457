#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// A laboratory test of the hospital information system; its report is fetched by `testId`.
struct OraPatientTest {
    framework::Json id;  // any JSON value, kept as received
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Int inhospNo;
    ora::Text outhospNo;
    ora::Int serialNo;
    ora::Text testId;
    ora::Text testName;
    ora::Text testType;
    ora::Int testStatus;
    ora::Text colTime;
    ora::Text recTime;
    ora::Text repTime;
    ora::Text recordDoctor;
    QString testDetail;  // the report's Markdown once fetched; not part of the JSON

    static const framework::RecordSchema<OraPatientTest>& schema();

    static QString type() { return QStringLiteral("test"); }
    QString time() const { return ora::timeOrEmpty(repTime); }
};

}  // namespace qd::models
