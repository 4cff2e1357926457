#include "models/hospital/ostrel/ora_out_patient_record.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraOutPatientRecord;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("outhospNo", &R::outhospNo),
        field("visitAge", &R::visitAge),
        field("visitType", &R::visitType),
        field("visitDept", &R::visitDept),
        field("deptCode", &R::deptCode),
        field("serialNo", &R::serialNo),
        field("chiefComplaint", &R::chiefComplaint),
        field("hisPresent", &R::hisPresent),
        field("hisPast", &R::hisPast),
        field("hisSurgery", &R::hisSurgery),
        field("hisAllergy", &R::hisAllergy),
        field("hisMarital", &R::hisMarital),
        field("hisFamily", &R::hisFamily),
        field("exaMental", &R::exaMental),
        field("exaAuxiliary", &R::exaAuxiliary),
        field("orders", &R::orders),
        field("treatment", &R::treatment),
        field("drugReport", &R::drugReport),
        field("hisInfectious", &R::hisInfectious),
        field("recordDoctor", &R::recordDoctor),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString R::formatText() const {
    QString out;
    ora::appendSection(out, "主诉", chiefComplaint);
    ora::appendSection(out, "现病史", hisPresent);
    ora::appendSection(out, "既往史", hisPast);
    ora::appendSection(out, "手术史", hisSurgery);
    ora::appendSection(out, "过敏史", hisAllergy);
    ora::appendSection(out, "婚育史", hisMarital);
    ora::appendSection(out, "传染病史", hisInfectious);
    ora::appendSection(out, "家族史", hisFamily);
    ora::appendSection(out, "精神检查", exaMental);
    ora::appendSection(out, "辅助检查", exaAuxiliary);
    ora::appendSection(out, "医嘱", orders);
    ora::appendSection(out, "治疗", treatment);
    ora::appendSection(out, "用药", drugReport);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：\n") + *recordTime;
    }
    return out;
}

void R::copyFrom(const R& other) {
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    hisSurgery = other.hisSurgery;
    hisAllergy = other.hisAllergy;
    hisMarital = other.hisMarital;
    hisFamily = other.hisFamily;
    exaMental = other.exaMental;
    exaAuxiliary = other.exaAuxiliary;
    orders = other.orders;
    treatment = other.treatment;
    drugReport = other.drugReport;
    hisInfectious = other.hisInfectious;
    serialNo = other.serialNo;
    recordDoctor = other.recordDoctor;
}

}  // namespace qd::models
