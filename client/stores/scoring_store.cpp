#include "client/stores/scoring_store.h"

#include "client/data/scoring_repository.h"
#include "framework/stores/store_description.h"

namespace qd::client {

using framework::describeValue;
using framework::ObservableBatch;
using models::describeKind;
using models::describeList;
using models::ScoreDimItemInfo;
using models::storeAssign;

ScoringStore::ScoringStore(std::shared_ptr<ScoringRepository> repository, QObject* parent)
    : PatientSelectionStore(QStringLiteral("_ScoringStore"), parent), repository_(std::move(repository)) {
    actions_.nameFields({{&recordTimeStr_, "recordTimeStr"},
                         {&scoreDimItemInfo_, "scoreDimItemInfo"},
                         {&scoringConfig_, "scoringConfig"}});
}

ScoringStore::~ScoringStore() = default;

void ScoringStore::setRecordTimeStr(QString text) {
    ObservableBatch batch;
    storeAssign(batch, recordTimeStr_, std::move(text));
}

void ScoringStore::setScoreDimItemInfo(std::optional<ScoreDimItemInfo> item) {
    ObservableBatch batch;
    storeAssign(batch, scoreDimItemInfo_, std::move(item));
}

void ScoringStore::setScoringConfig(ScoringConfig config) {
    ObservableBatch batch;
    storeAssign(batch, scoringConfig_, std::move(config));
}

void ScoringStore::resetAccountData() {
    actions_.run("resetAccountData", [&](ObservableBatch& batch) {
        resetSelection(batch);
        storeAssign(batch, recordTimeStr_, QString());
        storeAssign(batch, scoreDimItemInfo_, std::optional<ScoreDimItemInfo>());
    });
}

QString ScoringStore::description() const {
    return framework::StoreDescription()
        .add(u"isLoading", describeValue(isLoading_.get()))
        .add(u"taskId", describeValue(taskId_.get()))
        .add(u"recordProps", describeList(recordProps_.get(), "RecordPropInfo"))
        .add(u"recordTimeStr", recordTimeStr_.get())
        .add(u"adsPatientDetail", describeKind(adsPatientDetail_.get(), "AdsPatientDetail"))
        .add(u"adsPatientInfo", describeKind(adsPatientInfo_.get(), "AdsPatientInfo"))
        .add(u"adsPatientDetailTmp", describeKind(adsPatientDetailTmp_.get(), "AdsPatientDetail"))
        .add(u"recordSelected", describeKind(recordSelected_.get(), "PatientRecordSelected"))
        .add(u"scoreDimItemInfo", describeKind(scoreDimItemInfo_.get(), "ScoreDimItemInfo"))
        .add(u"scoringConfig", models::describeListMap(scoringConfig_.get(), "ScoreDimItemsInfo"))
        .text();
}

}  // namespace qd::client
