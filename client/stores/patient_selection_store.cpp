#include "client/stores/patient_selection_store.h"

namespace qd::client {

using framework::ObservableBatch;
using framework::PatientRecordSelected;
using framework::RecordPropInfo;
using models::AdsPatientDetail;
using models::AdsPatientInfo;
using models::storeAssign;

PatientSelectionStore::PatientSelectionStore(const QString& storeName, QObject* parent)
    : QObject(parent), actions_(storeName) {
    actions_.nameFields({{&isLoading_, "isLoading"},
                         {&taskId_, "taskId"},
                         {&recordProps_, "recordProps"},
                         {&adsPatientDetail_, "adsPatientDetail"},
                         {&adsPatientInfo_, "adsPatientInfo"},
                         {&adsPatientDetailTmp_, "adsPatientDetailTmp"},
                         {&recordSelected_, "recordSelected"}});
}

PatientSelectionStore::~PatientSelectionStore() = default;

void PatientSelectionStore::setRecordProps(QList<RecordPropInfo> props) {
    ObservableBatch batch;
    storeAssign(batch, recordProps_, std::move(props));
}

void PatientSelectionStore::setAdsPatientInfo(std::optional<AdsPatientInfo> info) {
    actions_.run("setAdsPatientInfo",
                 [&](ObservableBatch& batch) { storeAssign(batch, adsPatientInfo_, std::move(info)); });
}

void PatientSelectionStore::setRecordSelected(std::optional<PatientRecordSelected> selected) {
    actions_.run("setRecordSelected",
                 [&](ObservableBatch& batch) { storeAssign(batch, recordSelected_, std::move(selected)); });
}

void PatientSelectionStore::setAdsPatientDetail(AdsPatientDetail detail) {
    actions_.run("setAdsPatientDetail", [&](ObservableBatch& batch) {
        std::optional<AdsPatientInfo> info = detail.info;
        storeAssign(batch, adsPatientDetail_, std::optional<AdsPatientDetail>(std::move(detail)));
        storeAssign(batch, adsPatientInfo_, std::move(info));
    });
}

void PatientSelectionStore::resetAccountData() {
    actions_.run("resetAccountData", [&](ObservableBatch& batch) { resetSelection(batch); });
}

void PatientSelectionStore::resetSelection(ObservableBatch& batch) {
    storeAssign(batch, recordProps_, QList<RecordPropInfo>());
    storeAssign(batch, adsPatientDetail_, std::optional<AdsPatientDetail>());
    storeAssign(batch, adsPatientInfo_, std::optional<AdsPatientInfo>());
    storeAssign(batch, adsPatientDetailTmp_, std::optional<AdsPatientDetail>());
    storeAssign(batch, recordSelected_, std::optional<PatientRecordSelected>());
}

}  // namespace qd::client
