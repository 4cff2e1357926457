#include "models/hospital/ostrel/ora_patient_admission.h"

#include "framework/utils/date_util.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientAdmission;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("patIdNo", &R::patIdNo),
        field("inhospNo", &R::inhospNo),
        field("patientNo", &R::patientNo),
        field("diagnosis", &R::diagnosis),
        field("chiefComplaint", &R::chiefComplaint),
        field("hisPresent", &R::hisPresent),
        field("hisPast", &R::hisPast),
        field("hisPersonal", &R::hisPersonal),
        field("hisMarital", &R::hisMarital),
        field("hisMenstrual", &R::hisMenstrual),
        field("hisFamily", &R::hisFamily),
        field("exaPhysical", &R::exaPhysical),
        field("exaAuxiliary", &R::exaAuxiliary),
        field("general", &R::general),
        field("cognitive", &R::cognitive),
        field("emotional", &R::emotional),
        field("behavioral", &R::behavioral),
        field("serialNo", &R::serialNo),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString R::formatText() const {
    QString out;
    ora::appendSection(out, "诊断", diagnosis);
    ora::appendSection(out, "主诉", chiefComplaint);
    ora::appendSection(out, "现病史", hisPresent);
    ora::appendSection(out, "既往史", hisPast);
    ora::appendSection(out, "个人史", hisPersonal);
    ora::appendSection(out, "婚育史", hisMarital);
    ora::appendSection(out, "月经史", hisMenstrual);
    ora::appendSection(out, "家族史", hisFamily);
    ora::appendSection(out, "体格检查", exaPhysical);
    ora::appendSection(out, "辅助检查", exaAuxiliary);
    ora::appendSection(out, "一般状况", general);
    ora::appendSection(out, "认知", cognitive);
    ora::appendSection(out, "情感", emotional);
    ora::appendSection(out, "意志行为", behavioral);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：\n") + framework::formatLocalDate(*recordTime);
    }
    return out;
}

void R::copyFrom(const R& other) {
    diagnosis = other.diagnosis;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    hisPersonal = other.hisPersonal;
    hisMarital = other.hisMarital;
    hisMenstrual = other.hisMenstrual;
    hisFamily = other.hisFamily;
    exaPhysical = other.exaPhysical;
    exaAuxiliary = other.exaAuxiliary;
    general = other.general;
    cognitive = other.cognitive;
    emotional = other.emotional;
    behavioral = other.behavioral;
}

}  // namespace qd::models
