#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "models/hospital/ostrel/ora_patient_profile.h"
#include "models/stores/store_support.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qd::models {

// The hospital patient being viewed, carried from the outpatient and inpatient lists (and the
// subject page) to the patient page. One per process.
class HospitalStore : public QObject {
    Q_OBJECT

public:
    explicit HospitalStore(QObject* parent = nullptr);
    ~HospitalStore() override;

    const framework::Observable<std::optional<OraPatientProfile>>& oraPatientProfile() const {
        return oraPatientProfile_;
    }
    const framework::Observable<std::optional<QString>>& visitNo() const { return visitNo_; }
    // The batch fields below keep their initial values; nothing assigns them.
    const framework::Observable<QList<OraPatientProfile>>& patients() const { return patients_; }
    const framework::Observable<bool>& batchGenerate() const { return batchGenerate_; }
    const framework::Observable<framework::Json>& batchRecordType() const { return batchRecordType_; }
    const framework::Observable<framework::Json>& batchRecordTitle() const { return batchRecordTitle_; }
    const framework::Observable<framework::Json>& batchFields() const { return batchFields_; }
    const framework::Observable<framework::Json>& batchProfileMarkdown() const {
        return batchProfileMarkdown_;
    }

    void setOraPatientProfile(std::optional<OraPatientProfile> profile);
    void setVisitNo(std::optional<QString> visitNo);
    void cleanVisitNo();
    void clearOraPatientProfile();

    // The account teardown: the patient and visit of one account are not shown to the next.
    void resetAccountData();

    // "name: value" per field; records appear by kind only. Never logged.
    QString description() const;

private:
    StoreActions actions_{QStringLiteral("_HospitalStore")};
    framework::Observable<std::optional<OraPatientProfile>> oraPatientProfile_;
    framework::Observable<std::optional<QString>> visitNo_;
    framework::Observable<QList<OraPatientProfile>> patients_;
    framework::Observable<bool> batchGenerate_{false};
    framework::Observable<framework::Json> batchRecordType_;
    framework::Observable<framework::Json> batchRecordTitle_;
    framework::Observable<framework::Json> batchFields_;
    framework::Observable<framework::Json> batchProfileMarkdown_;
};

}  // namespace qd::models
