#include "models/stores/hospital_store.h"

#include "framework/stores/store_description.h"

namespace qd::models {

using framework::describeValue;
using framework::ObservableBatch;

HospitalStore::HospitalStore(QObject* parent) : QObject(parent) {
    actions_.nameFields({{&oraPatientProfile_, "oraPatientProfile"},
                         {&visitNo_, "visitNo"},
                         {&patients_, "patients"},
                         {&batchGenerate_, "batchGenerate"},
                         {&batchRecordType_, "batchRecordType"},
                         {&batchRecordTitle_, "batchRecordTitle"},
                         {&batchFields_, "batchFields"},
                         {&batchProfileMarkdown_, "batchProfileMarkdown"}});
}

HospitalStore::~HospitalStore() = default;

void HospitalStore::setOraPatientProfile(std::optional<OraPatientProfile> profile) {
    actions_.run("setOraPatientProfile",
                 [&](ObservableBatch& batch) { storeAssign(batch, oraPatientProfile_, std::move(profile)); });
}

void HospitalStore::setVisitNo(std::optional<QString> visitNo) {
    actions_.run("setVisitNo",
                 [&](ObservableBatch& batch) { storeAssign(batch, visitNo_, std::move(visitNo)); });
}

void HospitalStore::cleanVisitNo() {
    actions_.run("cleanVisitNo",
                 [&](ObservableBatch& batch) { storeAssign(batch, visitNo_, std::optional<QString>()); });
}

void HospitalStore::clearOraPatientProfile() {
    actions_.run("clearOraPatientProfile", [&](ObservableBatch& batch) {
        storeAssign(batch, oraPatientProfile_, std::optional<OraPatientProfile>());
    });
}

void HospitalStore::resetAccountData() {
    actions_.run("resetAccountData", [&](ObservableBatch& batch) {
        storeAssign(batch, oraPatientProfile_, std::optional<OraPatientProfile>());
        storeAssign(batch, visitNo_, std::optional<QString>());
    });
}

QString HospitalStore::description() const {
    return framework::StoreDescription()
        .add(u"oraPatientProfile", describeKind(oraPatientProfile_.get(), "OraPatientProfile"))
        .add(u"visitNo", describeValue(visitNo_.get()))
        .add(u"patients", describeList(patients_.get(), "OraPatientProfile"))
        .add(u"batchGenerate", describeValue(batchGenerate_.get()))
        .add(u"batchRecordType", describeKind(batchRecordType_.get(), "Object"))
        .add(u"batchRecordTitle", describeKind(batchRecordTitle_.get(), "Object"))
        .add(u"batchFields", describeKind(batchFields_.get(), "Object"))
        .add(u"batchProfileMarkdown", describeKind(batchProfileMarkdown_.get(), "Object"))
        .text();
}

}  // namespace qd::models
