#pragma once

#include "client/stores/patient_selection_store.h"
#include "models/scoring/score_dim_item.h"

#include <QMap>

#include <memory>

namespace qd::client {

class ScoringRepository;

// The expert scoring bench's selection: patient, record, its properties and time text, the
// scoring configuration and the item being edited. One per process.
class ScoringStore : public PatientSelectionStore {
    Q_OBJECT

public:
    using ScoringConfig = QMap<QString, QList<models::ScoreDimItemsInfo>>;

    explicit ScoringStore(std::shared_ptr<ScoringRepository> repository, QObject* parent = nullptr);
    ~ScoringStore() override;

    const std::shared_ptr<ScoringRepository>& repository() const { return repository_; }

    const framework::Observable<QString>& recordTimeStr() const { return recordTimeStr_; }
    const framework::Observable<std::optional<models::ScoreDimItemInfo>>& scoreDimItemInfo() const {
        return scoreDimItemInfo_;
    }
    // Loaded once per process by the bench; kept across accounts like the rest of the merchant's
    // configuration.
    const framework::Observable<ScoringConfig>& scoringConfig() const { return scoringConfig_; }
    // Follows `scoringConfig`.
    bool scoringConfigIsEmpty() const { return scoringConfig_.get().isEmpty(); }

    void setRecordTimeStr(QString text);
    void setScoreDimItemInfo(std::optional<models::ScoreDimItemInfo> item);
    void setScoringConfig(ScoringConfig config);

    // Also the record's time text and the item being edited; the configuration stays.
    void resetAccountData() override;

    QString description() const override;

private:
    std::shared_ptr<ScoringRepository> repository_;
    framework::Observable<QString> recordTimeStr_;
    framework::Observable<std::optional<models::ScoreDimItemInfo>> scoreDimItemInfo_;
    framework::Observable<ScoringConfig> scoringConfig_;
};

}  // namespace qd::client
