#include "models/api/praxis_admin_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;

namespace {

Json postedData(const Json& reply) {
    if (!reply.is_object()) {
        throw PraxisFormatError(QStringLiteral("Praxis admin API response must be an object"));
    }
    return decodePraxisResponse(reply).value("data", Json());
}

Json mapData(const Json& reply) {
    Json data = postedData(reply);
    if (!data.is_object()) {
        throw PraxisFormatError(QStringLiteral("Praxis admin API data must be an object"));
    }
    return data;
}

QList<PraxisResource> resourcesReply(const Json& reply) {
    return PraxisAdminApi::resourcesOf(postedData(reply));
}

const Json* firstPresent(const Json& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto it = record.find(key);
        if (it != record.end() && !it->is_null()) {
            return &*it;
        }
    }
    return nullptr;
}

Json resourceFromServer(Json record) {
    const auto fill = [&record](const char* key, std::initializer_list<const char*> sources, Json fallback) {
        const Json* value = firstPresent(record, sources);
        record[key] = value != nullptr ? Json(*value) : std::move(fallback);
    };
    fill("resourceVersion", {"resourceVersion", "currentVersion"}, 1);
    fill("payload", {"payload", "payloadJson"}, Json::object());
    fill("lifecycleStatus", {"lifecycleStatus"}, "draft");
    fill("reviewStatus", {"reviewStatus"}, "unknown");
    fill("updatedAt", {"updatedAt"}, "");
    return record;
}

QCoro::Task<Json> post(std::shared_ptr<framework::DioClient> dio, QString url, Json body,
                       Json (*read)(const Json& reply)) {
    return api_support::readReplyBy<Json>(dio, dio->post(std::move(url), std::move(body)), read);
}

}  // namespace

QList<PraxisResource> PraxisAdminApi::resourcesOf(const Json& data) {
    const Json* list = nullptr;
    if (data.is_array()) {
        list = &data;
    } else if (data.is_object()) {
        const auto records = data.find("records");
        if (records != data.end() && records->is_array()) {
            list = &*records;
        }
    }
    QList<PraxisResource> out;
    if (list == nullptr) {
        return out;
    }
    for (const Json& record : *list) {
        if (record.is_object()) {
            out.append(PraxisResource::fromJson(resourceFromServer(record)));
        }
    }
    return out;
}

QCoro::Task<Json> PraxisAdminApi::syncPraxisResourceDraft(Json body) {
    return post(dio(), Endpoints::praxisSyncResourceDraft.url(), std::move(body), &mapData);
}

QCoro::Task<Json> PraxisAdminApi::queryPraxisResourceSyncReceipt(QString libraryId, QString clientRequestId) {
    return post(
        dio(),
        Endpoints::praxisQueryResourceSyncReceipt.url() + u'/' + api_support::pathSegment(clientRequestId),
        Json{{"libraryId", framework::toStdString(libraryId)}}, &mapData);
}

QCoro::Task<QList<PraxisResource>> PraxisAdminApi::queryPraxisResources(Json body) {
    return api_support::readReplyBy<QList<PraxisResource>>(
        dio(), dio()->post(Endpoints::praxisQueryResources.url(), std::move(body)), &resourcesReply);
}

}  // namespace qd::models
