#include "models/hospital/ads_patient.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<AdsPatientInfo>& AdsPatientInfo::schema() {
    using R = AdsPatientInfo;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("gender", &R::gender),
        field("age", &R::age),
        field("dept", &R::dept),
        field("score", &R::score),
        field("stars", &R::stars),
        field("visitCount", &R::visitCount),
        field("diagnosis", &R::diagnosis),
        field("diagnosisCode", &R::diagnosisCode),
        field("diagnosisDetail", &R::diagnosisDetail),
        field("recordCount", &R::recordCount),
        field("admissionCount", &R::admissionCount),
        field("dischargeCount", &R::dischargeCount),
        field("recordScore", &R::recordScore),
        field("admissionScore", &R::admissionScore),
        field("dischargeScore", &R::dischargeScore),
        field("inquiryCount", &R::inquiryCount),
        field("automaticScore", &R::automaticScore),
        field("manualScore", &R::manualScore),
        field("earliestTime", &R::earliestTime),
        field("recentTime", &R::recentTime),
        field("createTime", &R::createTime),
        field("updateTime", &R::updateTime),
    };
    return s;
}

QString AdsPatientInfo::earliestTimeStr() const {
    return framework::formatLocalTime(recentTime.value_or(0), QStringLiteral("yyyy-MM-dd HH:mm"));
}

const framework::RecordSchema<AdsPatientDetail>& AdsPatientDetail::schema() {
    using R = AdsPatientDetail;
    static const framework::RecordSchema<R> s{
        field("info", &R::info, Required),
        field("diagnoses", &R::diagnoses, Required),
        field("records", &R::records, Required),
        field("admissions", &R::admissions, Required),
        field("discharges", &R::discharges, Required),
        field("advices", &R::advices, Required),
    };
    return s;
}

}  // namespace qd::models
