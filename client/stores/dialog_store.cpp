#include "client/stores/dialog_store.h"

#include "framework/stores/store_description.h"

namespace qd::client {

using framework::describeValue;
using models::describeKind;
using models::describeList;

DialogStore::DialogStore(QObject* parent) : PatientSelectionStore(QStringLiteral("_DialogStore"), parent) {}

DialogStore::~DialogStore() = default;

QString DialogStore::description() const {
    return framework::StoreDescription()
        .add(u"isLoading", describeValue(isLoading_.get()))
        .add(u"taskId", describeValue(taskId_.get()))
        .add(u"recordProps", describeList(recordProps_.get(), "RecordPropInfo"))
        .add(u"adsPatientDetail", describeKind(adsPatientDetail_.get(), "AdsPatientDetail"))
        .add(u"adsPatientInfo", describeKind(adsPatientInfo_.get(), "AdsPatientInfo"))
        .add(u"adsPatientDetailTmp", describeKind(adsPatientDetailTmp_.get(), "AdsPatientDetail"))
        .add(u"recordSelected", describeKind(recordSelected_.get(), "PatientRecordSelected"))
        .text();
}

}  // namespace qd::client
