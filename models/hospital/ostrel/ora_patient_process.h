#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// A progress note of the hospital information system.
struct OraPatientProcess {
    qint64 id = 0;
    ora::Int inhospNo;
    ora::Text patIdNo;
    ora::Text patientNo;
    ora::Text inhospDept;
    ora::Text deptCode;
    ora::Int serialNo;
    ora::Text inhospWard;
    ora::Text wardNo;
    ora::Text bedNo;
    ora::Text preDiagnosis;
    ora::Text preDiagCode;
    ora::Text inhospDiagnosis;
    ora::Text inhospDiagCode;
    ora::Text diaBasis;
    ora::Text hisFeature;
    ora::Text diffDiagnosis;
    ora::Text treatPlan;
    ora::Text rehaPlan;
    ora::Text chiefComplaint;
    ora::Text hisPresent;
    ora::Text hisPast;
    ora::Text exaMental;
    ora::Text exaPhysical;
    ora::Text recordContent;
    ora::Text recordTime;
    QString content;  // not part of the JSON

    static const framework::RecordSchema<OraPatientProcess>& schema();

    static QString type() { return QStringLiteral("process"); }
    QString time() const { return ora::timeOrEmpty(recordTime); }

    // The document as Markdown: one "#### label：" section per field that is not null. Raises
    // Error when the record time is not a date-time.
    QString formatContent() const;
    // Takes over the document texts of a fuller copy of the same record.
    void copyFrom(const OraPatientProcess& other);
    // The chief complaint, else the preliminary, else the admission diagnosis, else "病程记录".
    QString title() const;
};

}  // namespace qd::models
