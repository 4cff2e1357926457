#pragma once

#include "framework/core/observable.h"
#include "framework/models/navigation/patient_record_selected.h"
#include "framework/models/navigation/record_prop_info.h"
#include "models/hospital/ads_patient.h"
#include "models/stores/store_support.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qd::client {

// What the scoring and dialogue benches share: the patient and the record chosen on a selection
// page, carried to the bench. Nothing here calls the backend; the pages put results in.
class PatientSelectionStore : public QObject {
    Q_OBJECT

public:
    ~PatientSelectionStore() override;

    // `isLoading`, `taskId` and `adsPatientDetailTmp` keep their initial values (the bench's
    // patient panel shows "尚未选中" while the last is null).
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<qint64>& taskId() const { return taskId_; }
    const framework::Observable<QList<framework::RecordPropInfo>>& recordProps() const {
        return recordProps_;
    }
    const framework::Observable<std::optional<models::AdsPatientDetail>>& adsPatientDetail() const {
        return adsPatientDetail_;
    }
    const framework::Observable<std::optional<models::AdsPatientInfo>>& adsPatientInfo() const {
        return adsPatientInfo_;
    }
    const framework::Observable<std::optional<models::AdsPatientDetail>>& adsPatientDetailTmp() const {
        return adsPatientDetailTmp_;
    }
    const framework::Observable<std::optional<framework::PatientRecordSelected>>& recordSelected() const {
        return recordSelected_;
    }

    // The chosen record's properties (key and text).
    void setRecordProps(QList<framework::RecordPropInfo> props);
    void setAdsPatientInfo(std::optional<models::AdsPatientInfo> info);
    void setRecordSelected(std::optional<framework::PatientRecordSelected> selected);
    // The detail, then its `info` as the patient, in one action: observers see both together.
    void setAdsPatientDetail(models::AdsPatientDetail detail);

    // The account teardown: the next account sees no patient or record of this one.
    virtual void resetAccountData();

    // "name: value" per field; records by kind only. Never logged.
    virtual QString description() const = 0;

protected:
    // `storeName` as "_ScoringStore".
    explicit PatientSelectionStore(const QString& storeName, QObject* parent = nullptr);

    // Puts every shared field back to its initial value.
    void resetSelection(framework::ObservableBatch& batch);

    models::StoreActions actions_;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<qint64> taskId_{-1};
    framework::Observable<QList<framework::RecordPropInfo>> recordProps_;
    framework::Observable<std::optional<models::AdsPatientDetail>> adsPatientDetail_;
    framework::Observable<std::optional<models::AdsPatientInfo>> adsPatientInfo_;
    framework::Observable<std::optional<models::AdsPatientDetail>> adsPatientDetailTmp_;
    framework::Observable<std::optional<framework::PatientRecordSelected>> recordSelected_;
};

}  // namespace qd::client
