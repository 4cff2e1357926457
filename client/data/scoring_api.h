#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <utility>
#include <vector>

namespace qd::framework {
template <class T>
struct PageResult;
}

namespace qd::models {
struct ScoreDimItemsInfo;
}

namespace qd::client {

struct DwdScoringManual;

// The REST client of expert scoring: removing one input of a scored item, the page of scorings of
// a configuration and the scoring configuration of every record property.
class ScoringApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Table property name and its scoring dimensions, in the reply's order.
    using ScoringConfig = std::vector<std::pair<QString, QList<models::ScoreDimItemsInfo>>>;

    QCoro::Task<DwdScoringManual> scoringInputDelete(qint64 id, QString input);
    // `jsonId` -1: every configuration.
    QCoro::Task<framework::PageResult<DwdScoringManual>> recordScoringPage(qint64 current, qint64 jsonId = -1,
                                                                          qint64 size = 200);
    QCoro::Task<ScoringConfig> queryScoringConfig();
};

}  // namespace qd::client
