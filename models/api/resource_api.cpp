#include "models/api/resource_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_path.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using api_support::recordOf;
using api_support::withSegments;
using framework::Endpoints;
using framework::Json;
using framework::StudioResource;

namespace {

template <class T>
Json optionalJson(const std::optional<T>& value) {
    return value ? framework::toJson(*value) : Json();
}

QCoro::Task<StudioResource> postResource(std::shared_ptr<framework::DioClient> dio, qint64 agentId,
                                         int status, framework::NavContentNodeData item) {
    Json body;
    try {
        body = ResourceApi::resourceBody(agentId, status, item);
    } catch (...) {
        framework::BaseAPI::recordError(api_support::appLogOf(*dio), std::current_exception());
        throw;
    }
    co_return co_await api_support::decodedBy<StudioResource>(
        dio, dio->post(Endpoints::updateStudioResource.url(), std::move(body)), &recordOf<StudioResource>);
}

}  // namespace

Json ResourceApi::resourceBody(qint64 agentId, int status, const framework::NavContentNodeData& item) {
    if (!item.tableType) {
        const framework::JsonPath root;
        framework::JsonPath(root, "tableType").failMissing();
    }
    Json body = Json::object();
    body["agentId"] = agentId;
    body["status"] = status;
    body["jsonId"] = optionalJson(item.jsonId);
    body["flowType"] = item.flowType();
    body["contentType"] = optionalJson(item.contentType);
    body["text"] = framework::toJson(item.text);
    body["intro"] = optionalJson(item.intro);
    body["img"] = framework::toJson(item.img);
    body["minutes"] = optionalJson(item.minutes);
    body["stars"] = item.stars;
    return body;
}

QCoro::Task<QList<StudioResource>> ResourceApi::queryStudioResources(qint64 agentId) {
    return decoded<QList<StudioResource>>(
        dio(), dio()->get(withSegments(Endpoints::queryStudioResources, {agentId})),
        &recordOf<QList<StudioResource>>);
}

QCoro::Task<StudioResource> ResourceApi::updateStudioResource(qint64 agentId, int status,
                                                              framework::NavContentNodeData item) {
    return postResource(dio(), agentId, status, std::move(item));
}

QCoro::Task<StudioResource> ResourceApi::updateStudioResourceStatus(qint64 id) {
    return decoded<StudioResource>(dio(), dio()->get(withSegments(Endpoints::updateStudioResource, {id, 0})),
                                   &recordOf<StudioResource>);
}

}  // namespace qd::models
