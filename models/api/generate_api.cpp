#include "models/api/generate_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;

namespace {

const Json& dataMap(const Json& reply) {
    if (!reply.is_object()) {
        throw ToolsJsonFormatError(QStringLiteral("Generate API response data must be an object"));
    }
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) {
        throw ToolsJsonFormatError(QStringLiteral("Generate API response data must be an object"));
    }
    return *data;
}

template <class T>
T recordReply(const Json& reply) {
    return T::fromJson(dataMap(reply));
}

framework::PageResult<ToolsJsonSummary> pageReply(const Json& reply) {
    return framework::PageResult<ToolsJsonSummary>::fromJson(dataMap(reply), [](const Json& item) {
        if (!item.is_object()) {
            throw ToolsJsonFormatError(QStringLiteral("Generate API item must be an object"));
        }
        return ToolsJsonSummary::fromJson(item);
    });
}

// Posts and reads the whole reply. Shape failures (ToolsJsonFormatError) go to the caller without
// a record; every other failure is recorded first.
template <class T>
QCoro::Task<T> guarded(std::shared_ptr<framework::DioClient> dio, const framework::Endpoint& endpoint,
                       Json body, T (*read)(const Json& reply)) {
    std::exception_ptr failure;
    try {
        const Json reply = co_await dio->post(endpoint.url(), std::move(body));
        co_return read(reply);
    } catch (const ToolsJsonFormatError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

}  // namespace

QCoro::Task<ToolsJsonDetail> GenerateApi::getToolsJson(ToolsJsonIdRequest request) {
    return guarded(dio(), Endpoints::getToolsJson, request.toJson(), &recordReply<ToolsJsonDetail>);
}

QCoro::Task<DraftReceipt> GenerateApi::forkToolsJson(ForkToolsJsonRequest request) {
    return guarded(dio(), Endpoints::forkToolsJson, request.toJson(), &recordReply<DraftReceipt>);
}

QCoro::Task<DraftReceipt> GenerateApi::createToolsJson(CreateToolsJsonRequest request) {
    return guarded(dio(), Endpoints::createToolsJson, request.toJson(), &recordReply<DraftReceipt>);
}

QCoro::Task<DraftReceipt> GenerateApi::updateToolsJson(UpdateToolsJsonRequest request) {
    return guarded(dio(), Endpoints::updateToolsJson, request.toJson(), &recordReply<DraftReceipt>);
}

QCoro::Task<framework::PageResult<ToolsJsonSummary>> GenerateApi::queryMyToolsJsonPage(
    QueryMyToolsJsonRequest request) {
    return guarded(dio(), Endpoints::queryMyToolsJsonPage, request.toJson(), &pageReply);
}

QCoro::Task<ReviewSubmissionReceipt> GenerateApi::submitToolsJsonReview(
    SubmitToolsJsonReviewRequest request) {
    return guarded(dio(), Endpoints::submitToolsJsonReview, request.toJson(),
                   &recordReply<ReviewSubmissionReceipt>);
}

}  // namespace qd::models
