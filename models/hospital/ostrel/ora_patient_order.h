#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

#include <QColor>

namespace qd::models {

// A medical order of the hospital information system.
struct OraPatientOrder {
    framework::Json id;  // any JSON value, kept as received
    ora::Int inhospNo;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text inhospDept;
    ora::Text deptCode;
    ora::Text orderType;
    ora::Text orderContent;
    ora::Text freq;
    ora::Text startTime;
    ora::Text endTime;
    ora::Text recordDoctor;
    ora::Text doctorEmpi;
    ora::Text recordTime;

    static const framework::RecordSchema<OraPatientOrder>& schema();

    static QString type() { return QStringLiteral("order"); }
    QString time() const { return ora::timeOrEmpty(recordTime); }

    // The label of the order type: "药品", "治疗", "护理", "检查", "超声" for "1" to "5", the code
    // itself for any other code, "其他" without one.
    QString typeName() const;
    QColor typeColor() const;
};

}  // namespace qd::models
