#include "models/hospital/ostrel/ora_patient_discharge.h"

#include "framework/utils/date_util.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = OraPatientDischarge;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("inhospNo", &R::inhospNo),
        field("patIdNo", &R::patIdNo),
        field("patientNo", &R::patientNo),
        field("outhospNo", &R::outhospNo),
        field("inhospDept", &R::inhospDept),
        field("deptCode", &R::deptCode),
        field("inhospAge", &R::inhospAge),
        field("process", &R::process),
        field("efficacy", &R::efficacy),
        field("inhospDiagnosis", &R::inhospDiagnosis),
        field("outhospDiagnosis", &R::outhospDiagnosis),
        field("inhospStatus", &R::inhospStatus),
        field("outshopStatus", &R::outshopStatus),
        field("outHospOrders", &R::outHospOrders),
        field("serialNo", &R::serialNo),
        field("recordDoctor", &R::recordDoctor),
        field("doctorEmpi", &R::doctorEmpi),
        field("recordTime", &R::recordTime),
    };
    return s;
}

QString R::formatText() const {
    QString out;
    ora::appendSection(out, "入院诊断", inhospDiagnosis);
    ora::appendSection(out, "出院诊断", outhospDiagnosis);
    ora::appendSection(out, "入院情况", inhospStatus);
    ora::appendSection(out, "出院情况", outshopStatus);
    ora::appendSection(out, "出院医嘱", outHospOrders);
    if (recordTime) {
        out += QStringLiteral("#### 记录时间：\n") + framework::formatLocalDate(*recordTime) + QLatin1Char('\n');
    }
    return out;
}

void R::copyFrom(const R& other) {
    process = other.process;
    efficacy = other.efficacy;
    inhospDiagnosis = other.inhospDiagnosis;
    outhospDiagnosis = other.outhospDiagnosis;
    inhospStatus = other.inhospStatus;
    outshopStatus = other.outshopStatus;
    outHospOrders = other.outHospOrders;
}

}  // namespace qd::models
