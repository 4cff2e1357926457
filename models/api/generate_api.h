#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/paging/page_result.h"
#include "models/api/tools_json.h"

#include <qcoro/qcorotask.h>

namespace qd::models {

// The tools-JSON documents of the creative kit: read, fork, create, update (with an optimistic
// check on the update time), page through the user's own drafts, submit for review. Every call
// POSTs the request's JSON. A reply whose "data" is not an object, a page element that is not an
// object or a record missing a required member throws ToolsJsonFormatError without a record in the
// log; transport and envelope failures are recorded; both reach the caller unchanged.
class GenerateApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<ToolsJsonDetail> getToolsJson(ToolsJsonIdRequest request);
    QCoro::Task<DraftReceipt> forkToolsJson(ForkToolsJsonRequest request);
    QCoro::Task<DraftReceipt> createToolsJson(CreateToolsJsonRequest request);
    QCoro::Task<DraftReceipt> updateToolsJson(UpdateToolsJsonRequest request);
    QCoro::Task<framework::PageResult<ToolsJsonSummary>> queryMyToolsJsonPage(
        QueryMyToolsJsonRequest request);
    QCoro::Task<ReviewSubmissionReceipt> submitToolsJsonReview(SubmitToolsJsonReviewRequest request);
};

}  // namespace qd::models
