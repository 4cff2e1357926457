#include "models/hospital/ostrel/ora_patient_process.h"

#include "framework/utils/date_util.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientProcess;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("inhospDept", &R::inhospDept),
        field("deptCode", &R::deptCode),
        field("serialNo", &R::serialNo),
        field("inhospWard", &R::inhospWard),
        field("wardNo", &R::wardNo),
        field("bedNo", &R::bedNo),
        field("preDiagnosis", &R::preDiagnosis),
        field("preDiagCode", &R::preDiagCode),
        field("inhospDiagnosis", &R::inhospDiagnosis),
        field("inhospDiagCode", &R::inhospDiagCode),
        field("diaBasis", &R::diaBasis),
        field("hisFeature", &R::hisFeature),
        field("diffDiagnosis", &R::diffDiagnosis),
        field("treatPlan", &R::treatPlan),
        field("rehaPlan", &R::rehaPlan),
        field("chiefComplaint", &R::chiefComplaint),
        field("hisPresent", &R::hisPresent),
        field("hisPast", &R::hisPast),
        field("exaMental", &R::exaMental),
        field("exaPhysical", &R::exaPhysical),
        field("recordContent", &R::recordContent),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString R::formatContent() const {
    QString out;
    ora::appendSection(out, "主诉", chiefComplaint);
    ora::appendSection(out, "初步诊断", preDiagnosis);
    ora::appendSection(out, "入院诊断", inhospDiagnosis);
    ora::appendSection(out, "诊断依据", diaBasis);
    ora::appendSection(out, "鉴别诊断", diffDiagnosis);
    ora::appendSection(out, "病史特点", hisFeature);
    ora::appendSection(out, "现病史", hisPresent);
    ora::appendSection(out, "既往史", hisPast);
    ora::appendSection(out, "精神检查", exaMental);
    ora::appendSection(out, "体格检查", exaPhysical);
    ora::appendSection(out, "病程记录", recordContent);
    ora::appendSection(out, "治疗计划", treatPlan);
    ora::appendSection(out, "康复计划", rehaPlan);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：\n") + framework::formatLocalDate(*recordTime) + QLatin1Char('\n');
    }
    return out;
}

void R::copyFrom(const R& other) {
    preDiagnosis = other.preDiagnosis;
    preDiagCode = other.preDiagCode;
    inhospDiagnosis = other.inhospDiagnosis;
    inhospDiagCode = other.inhospDiagCode;
    diaBasis = other.diaBasis;
    hisFeature = other.hisFeature;
    diffDiagnosis = other.diffDiagnosis;
    treatPlan = other.treatPlan;
    rehaPlan = other.rehaPlan;
    chiefComplaint = other.chiefComplaint;
    hisPresent = other.hisPresent;
    hisPast = other.hisPast;
    exaMental = other.exaMental;
    exaPhysical = other.exaPhysical;
    recordContent = other.recordContent;
}

QString R::title() const {
    for (const ora::Text* candidate : {&chiefComplaint, &preDiagnosis, &inhospDiagnosis}) {
        if (*candidate && !(*candidate)->isEmpty()) {
            return **candidate;
        }
    }
    return QStringLiteral("病程记录");
}

}  // namespace qd::models
