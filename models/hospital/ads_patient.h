#pragma once

#include "models/hospital/ods_records.h"

namespace qd::models {

// One hospital patient as the backend aggregates it: identity, main diagnosis, counts, scores and
// visit times. Only `stars` and `diagnosisCode` change after reading, on the record detail page.
struct AdsPatientInfo {
    qint64 id = 0;
    QString empi;
    OdsText gender;
    OdsInt age;
    OdsText dept;
    std::optional<double> score;
    OdsInt stars;
    OdsInt visitCount;
    OdsText diagnosis;
    OdsText diagnosisCode;
    OdsText diagnosisDetail;
    OdsInt recordCount;
    OdsInt admissionCount;
    OdsInt dischargeCount;
    std::optional<double> recordScore;
    std::optional<double> admissionScore;
    std::optional<double> dischargeScore;
    OdsInt inquiryCount;
    OdsInt automaticScore;
    OdsInt manualScore;
    OdsInt earliestTime;
    OdsInt recentTime;
    OdsInt createTime;
    OdsInt updateTime;

    static const framework::RecordSchema<AdsPatientInfo>& schema();

    // The time shown on the patient card: the latest visit (`recentTime`, not `earliestTime`) in
    // local time as "yyyy-MM-dd HH:mm"; the epoch when there is none.
    QString earliestTimeStr() const;
};

// A patient with all of their hospital documents.
struct AdsPatientDetail {
    AdsPatientInfo info;
    QList<OdsPatientDiagnosis> diagnoses;
    QList<OdsPatientRecord> records;
    QList<OdsPatientAdmission> admissions;
    QList<OdsPatientDischarge> discharges;
    QList<OdsPatientAdvice> advices;

    static const framework::RecordSchema<AdsPatientDetail>& schema();
};

}  // namespace qd::models
