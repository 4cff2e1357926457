#include "client/data/scoring_api.h"

#include "client/models/dwd_scoring_manual.h"
#include "framework/config/endpoints.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
#include "models/scoring/score_dim_item.h"

namespace qd::client {

using framework::Endpoints;
using framework::Json;
using framework::PageResult;

namespace {

PageResult<DwdScoringManual> scoringPage(const Json& data) {
    return PageResult<DwdScoringManual>::fromJson(data);
}

ScoringApi::ScoringConfig scoringConfig(const Json& data) {
    if (!data.is_object()) {
        framework::JsonPath().failType("an object", data);
    }
    ScoringApi::ScoringConfig config;
    for (const auto& [property, items] : data.items()) {
        config.emplace_back(framework::toQString(property),
                            models::api::listData<models::ScoreDimItemsInfo>(items));
    }
    return config;
}

}  // namespace

QCoro::Task<DwdScoringManual> ScoringApi::scoringInputDelete(qint64 id, QString input) {
    const Json body = {{"id", id}, {"input", framework::toStdString(input)}};
    return decoded<DwdScoringManual>(dio(), dio()->post(Endpoints::scoringInputDelete.url(), body),
                                     &models::api::recordData<DwdScoringManual>);
}

QCoro::Task<PageResult<DwdScoringManual>> ScoringApi::recordScoringPage(qint64 current, qint64 jsonId, qint64 size) {
    const Json body = {{"current", current}, {"size", size}, {"jsonId", jsonId}};
    return decoded<PageResult<DwdScoringManual>>(dio(), dio()->post(Endpoints::recordScoringPage.url(), body),
                                                 &scoringPage);
}

QCoro::Task<ScoringApi::ScoringConfig> ScoringApi::queryScoringConfig() {
    return decoded<ScoringConfig>(dio(), dio()->get(Endpoints::queryScoringConfig.url()), &scoringConfig);
}

}  // namespace qd::client
