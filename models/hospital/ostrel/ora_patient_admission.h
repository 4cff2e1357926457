#pragma once

#include "framework/core/record.h"
#include "models/hospital/ostrel/ora_fields.h"

namespace qd::models {

// An admission record of the hospital information system.
struct OraPatientAdmission {
    qint64 id = 0;
    ora::Text patIdNo;
    ora::Int inhospNo;
    ora::Text patientNo;
    ora::Text diagnosis;
    ora::Text chiefComplaint;
    ora::Text hisPresent;
    ora::Text hisPast;
    ora::Text hisPersonal;
    ora::Text hisMarital;
    ora::Text hisMenstrual;
    ora::Text hisFamily;
    ora::Text exaPhysical;
    ora::Text exaAuxiliary;
    ora::Text general;
    ora::Text cognitive;
    ora::Text emotional;
    ora::Text behavioral;
    ora::Int serialNo;
    ora::Text recordTime;

    static const framework::RecordSchema<OraPatientAdmission>& schema();

    static QString type() { return QStringLiteral("admission"); }
    QString time() const { return ora::timeOrEmpty(recordTime); }

    // The document as Markdown: one "#### label：" section per field that is not null. Raises
    // Error when the record time is not a date-time.
    QString formatText() const;
    // Takes over the document texts of a fuller copy of the same record.
    void copyFrom(const OraPatientAdmission& other);
};

}  // namespace qd::models
