#include "client/data/named_clients.h"

#include "framework/config/endpoints.h"
#include "framework/models/chat/compare_chat_data.h"
#include "framework/models/paging/page_result.h"
#include "models/api/api_call.h"
#include "models/nodes/agent_node_data.h"
#include "models/warehouse/dwd_gpt_completions.h"

namespace qd::client {

using framework::Json;
using framework::PageResult;
using models::api::joinPath;

namespace {

PageResult<models::DwdGptCompletions> completionsPage(const Json& data) {
    return PageResult<models::DwdGptCompletions>::fromJson(data);
}

}  // namespace

QCoro::Task<PageResult<models::DwdGptCompletions>> TaggingApi::queryCompletions(QString code, qint64 current,
                                                                               qint64 tableId, qint64 tableType) {
    const Json body = {{"size", 9},          {"current", current},   {"userId", 0},
                       {"code", framework::toStdString(code)},       {"status", 1},
                       {"order", "desc"},    {"simple", false},      {"tableId", tableId},
                       {"tableType", tableType}};
    return decoded<PageResult<models::DwdGptCompletions>>(
        dio(), dio()->post(framework::Endpoints::gptCompletionsPage.url(), body), &completionsPage);
}

QCoro::Task<framework::CompareChatData> CompareApi::queryCompareData(qint64 jsonId, qint64 nodeId) {
    return decoded<framework::CompareChatData>(
        dio(), dio()->get(joinPath(framework::ResearchEndpoints::queryCompareData.url(), {jsonId, nodeId})),
        &models::api::recordData<framework::CompareChatData>);
}

QCoro::Task<QList<models::CompareDatasetNodeData>> CompareApi::queryCompareDatasets(qint64 jsonId) {
    return decoded<QList<models::CompareDatasetNodeData>>(
        dio(), dio()->get(joinPath(framework::ResearchEndpoints::queryCompareDatasets.url(), {jsonId})),
        &models::api::listData<models::CompareDatasetNodeData>);
}

}  // namespace qd::client
