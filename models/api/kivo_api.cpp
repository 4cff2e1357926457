#include "models/api/kivo_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/core/json_parse.h"
#include "models/api/reply_shapes.h"
#include "models/kivo/kivo_value_rules.h"

#include <QUrlQuery>

namespace qd::models {

using framework::Endpoints;
using framework::Json;
namespace rules = kivo_rules;

namespace {

int languageOr(qint64 language) {
    if (language >= 1) {
        return int(language);
    }
    return framework::Config::languageType >= 1 ? framework::Config::languageType : 1;
}

QString pathWithId(const framework::Endpoint& endpoint, qint64 id) {
    return endpoint.url() + u'/' + QString::number(id);
}

// Reads each object of a list reply with `read`; anything but a list is an empty list.
template <class T, class Read>
QList<T> listOf(const Json& data, Read read) {
    QList<T> out;
    if (!data.is_array()) {
        return out;
    }
    for (const Json& element : data) {
        if (element.is_object()) {
            out.append(read(element));
        }
    }
    return out;
}

template <class T>
std::optional<T> recordOrNull(const Json& data) {
    const std::optional<Json> map = api_support::mapOrNull(data);
    return map ? std::optional<T>(T::fromJson(*map)) : std::nullopt;
}

std::optional<KivoDreamSyncPullResult> pullResultOf(const Json& data) {
    if (data.is_array()) {
        KivoDreamSyncPullResult result;
        result.runs = listOf<KivoDreamSyncRunEntity>(data, &KivoDreamSyncRunEntity::fromJson);
        result.cursor = 0;
        return result;
    }
    return recordOrNull<KivoDreamSyncPullResult>(data);
}

std::optional<KivoDreamSyncPushResult> pushResultOf(const Json& data, qsizetype runsSent) {
    if (data.is_number_integer()) {
        return KivoDreamSyncPushResult{data.get<qint64>(), 0};
    }
    if (data.is_boolean()) {
        return KivoDreamSyncPushResult{data.get<bool>() ? qint64(runsSent) : 0, 0};
    }
    return recordOrNull<KivoDreamSyncPushResult>(data);
}

// Awaits `reply` and hands back its "data". A reply without data (the backend holds no record)
// gives none; every other failure is recorded and rethrown.
QCoro::Task<std::optional<Json>> dataOrNoRecord(std::shared_ptr<framework::DioClient> dio,
                                                QCoro::Task<Json> reply) {
    std::exception_ptr failure;
    try {
        const Json body = co_await std::move(reply);
        // A body that is no envelope (a proxy's page) is a failure, not "no record".
        co_return api_support::dataMember(body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (api_support::isWithoutData(failure)) {
        co_return std::nullopt;
    }
    framework::BaseAPI::recordError(api_support::appLogOf(*dio), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<KivoConfigEntity>> configOrNull(std::shared_ptr<framework::DioClient> dio,
                                                          QString url) {
    const std::optional<Json> data = co_await dataOrNoRecord(dio, dio->get(url));
    co_return data ? recordOrNull<KivoConfigEntity>(*data) : std::nullopt;
}

QCoro::Task<std::optional<KivoDreamSyncPullResult>> pullOrNull(std::shared_ptr<framework::DioClient> dio,
                                                               Json body) {
    const std::optional<Json> data =
        co_await dataOrNoRecord(dio, dio->post(Endpoints::pullKivoDreamSync.url(), std::move(body)));
    co_return data ? pullResultOf(*data) : std::nullopt;
}

QCoro::Task<std::optional<KivoDreamSyncPushResult>> pushOrNull(std::shared_ptr<framework::DioClient> dio,
                                                               Json body, qsizetype runsSent) {
    const std::optional<Json> data =
        co_await dataOrNoRecord(dio, dio->post(Endpoints::pushKivoDreamSync.url(), std::move(body)));
    co_return data ? pushResultOf(*data, runsSent) : std::nullopt;
}

QList<KivoMemoryEntity> memoriesOf(const Json& data) {
    return listOf<KivoMemoryEntity>(data, &KivoMemoryEntity::fromJson);
}

}  // namespace

KivoApi::KivoApi(std::shared_ptr<framework::DioClient> dio, const framework::Clock* clock)
    : BaseAPI(std::move(dio)), clock_(clock != nullptr ? *clock : framework::Clock::system()) {}

QCoro::Task<std::optional<KivoConfigEntity>> KivoApi::saveKivoConfig(KivoConfigEntity entity) {
    return decoded<std::optional<KivoConfigEntity>>(
        dio(), dio()->post(Endpoints::saveKivoConfig.url(), entity.toJson()),
        &recordOrNull<KivoConfigEntity>);
}

QCoro::Task<std::optional<KivoConfigEntity>> KivoApi::queryKivoConfig(qint64 kivoId) {
    return configOrNull(dio(), pathWithId(Endpoints::queryKivoConfig, kivoId));
}

QCoro::Task<std::optional<KivoProfile>> KivoApi::saveKivoProfile(KivoProfile profile) {
    return api_support::decodedBy<std::optional<KivoProfile>>(
        dio(), dio()->post(Endpoints::saveKivoProfile.url(), profileToServer(profile)),
        [clock = &clock_](const Json& data) {
            const std::optional<Json> map = api_support::mapOrNull(data);
            return map ? std::optional<KivoProfile>(profileFromServer(*map, clock->nowMs())) : std::nullopt;
        });
}

QCoro::Task<QList<KivoProfile>> KivoApi::queryKivoProfileList(qint64 userId, std::optional<int> product) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("userId"), QString::number(userId));
    query.addQueryItem(QStringLiteral("product"),
                       QString::number(product.value_or(framework::Config::productLine)));
    return api_support::decodedBy<QList<KivoProfile>>(
        dio(), dio()->get(Endpoints::queryKivoProfileList.url(), query), [clock = &clock_](const Json& data) {
            const qint64 now = clock->nowMs();
            return listOf<KivoProfile>(data, [now](const Json& map) { return profileFromServer(map, now); });
        });
}

QCoro::Task<std::optional<KivoMemoryEntity>> KivoApi::saveKivoMemory(KivoMemoryEntity entity) {
    return decoded<std::optional<KivoMemoryEntity>>(
        dio(), dio()->post(Endpoints::saveKivoMemory.url(), entity.toJson()),
        &recordOrNull<KivoMemoryEntity>);
}

QCoro::Task<QList<KivoMemoryEntity>> KivoApi::queryKivoMemoryList(qint64 kivoId) {
    return decoded<QList<KivoMemoryEntity>>(
        dio(), dio()->get(pathWithId(Endpoints::queryKivoMemoryList, kivoId)), &memoriesOf);
}

QCoro::Task<std::optional<KivoActivity>> KivoApi::saveKivoActivity(KivoActivity activity) {
    return api_support::decodedBy<std::optional<KivoActivity>>(
        dio(), dio()->post(Endpoints::saveKivoActivity.url(), activityToServer(activity)),
        [clock = &clock_](const Json& data) {
            const std::optional<Json> map = api_support::mapOrNull(data);
            return map ? std::optional<KivoActivity>(activityFromServer(*map, clock->nowMs())) : std::nullopt;
        });
}

QCoro::Task<QList<KivoActivity>> KivoApi::queryKivoActivityList(qint64 kivoId, qint64 sinceTs) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sinceTs"), QString::number(sinceTs));
    return api_support::decodedBy<QList<KivoActivity>>(
        dio(), dio()->get(pathWithId(Endpoints::queryKivoActivityList, kivoId), query),
        [clock = &clock_](const Json& data) {
            const qint64 now = clock->nowMs();
            return listOf<KivoActivity>(data,
                                        [now](const Json& map) { return activityFromServer(map, now); });
        });
}

QCoro::Task<std::optional<KivoDreamSyncPullResult>> KivoApi::pullKivoDreamSync(
    KivoDreamSyncPullRequest request) {
    return pullOrNull(dio(), request.toJson());
}

QCoro::Task<std::optional<KivoDreamSyncPushResult>> KivoApi::pushKivoDreamSync(
    KivoDreamSyncPushRequest request) {
    return pushOrNull(dio(), request.toJson(), request.runs.size());
}

QList<QString> KivoApi::parseDomains(const Json& value) {
    Json list = value;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) {
            return {};
        }
        list = framework::parseJson(text);
    }
    QList<QString> domains;
    if (!list.is_array()) {
        return domains;
    }
    for (const Json& element : list) {
        domains.append(rules::text(element));
    }
    return domains;
}

KivoProfile KivoApi::profileFromServer(const Json& map, qint64 nowMs) {
    KivoProfile p;
    p.id = rules::integer(rules::at(map, "id"));
    p.userId = rules::text(rules::at(map, "userId"));
    p.name = rules::text(rules::at(map, "name"));
    p.type = rules::text(rules::at(map, "type")) == u"default_private" ? KivoType::defaultPrivate
                                                                       : KivoType::custom;
    p.dir = rules::text(rules::at(map, "dirName"));
    if (p.dir.isEmpty()) {
        p.dir = QStringLiteral("kivo_") + QString::number(p.id);
    }
    QString icon = rules::text(rules::at(map, "icon"));
    p.icon = ResIconsInfo::fromValue(icon.isEmpty() ? QStringLiteral("person") : icon);
    p.description = rules::optionalText(rules::at(map, "description"));
    p.domains = parseDomains(rules::at(map, "domains"));
    p.product = int(rules::integer(rules::at(map, "product")));
    p.merchant = rules::text(rules::at(map, "merchant"));
    p.language = languageOr(rules::integer(rules::at(map, "language")));
    p.color = int(rules::integer(rules::at(map, "color")));
    p.extWs = int(rules::integer(rules::either(map, "extWs", "ext_ws")));
    const qint64 created = rules::integer(rules::at(map, "createdAt"));
    const qint64 updated = rules::integer(rules::at(map, "updatedAt"));
    p.createdAt = QDateTime::fromMSecsSinceEpoch(created >= 1 ? created : nowMs);
    p.lastActiveAt = QDateTime::fromMSecsSinceEpoch(updated >= 1 ? updated : created > 0 ? created : nowMs);
    p.isActive = rules::integer(rules::at(map, "status")) != 1;
    const qint64 version = rules::integer(rules::at(map, "version"));
    p.version = version >= 1 ? int(version) : 1;
    p.config.preferredModel = rules::optionalText(rules::at(map, "preferredModel"));
    p.config.autoMemory = rules::integer(rules::at(map, "autoMemory")) != 0;
    p.config.privacyLevel = privacyLevelFromText(rules::text(rules::at(map, "privacyLevel")));
    return p;
}

Json KivoApi::profileToServer(const KivoProfile& profile) {
    bool ok = false;
    const qint64 userId = profile.userId.toLongLong(&ok);
    Json json = Json::object();
    json["id"] = profile.id > 0 ? Json(profile.id) : Json();
    json["userId"] = ok ? userId : -1;
    json["name"] = framework::toStdString(profile.name);
    json["icon"] = framework::toStdString(ResIconsInfo::value(profile.icon));
    json["description"] = profile.description ? Json(framework::toStdString(*profile.description)) : Json();
    Json domains = Json::array();
    for (const QString& domain : profile.domains) {
        domains.push_back(framework::toStdString(domain));
    }
    json["domains"] = domains.dump();
    json["product"] = profile.product;
    json["merchant"] = framework::toStdString(profile.merchant);
    json["language"] = languageOr(profile.language);
    json["color"] = profile.color;
    json["type"] = framework::toStdString(kivoTypeText(profile.type));
    json["status"] = profile.isActive ? 0 : 1;
    json["version"] = profile.version;
    json["extWs"] = profile.extWs;
    json["preferredModel"] =
        profile.config.preferredModel ? Json(framework::toStdString(*profile.config.preferredModel)) : Json();
    json["autoMemory"] = profile.config.autoMemory ? 1 : 0;
    json["privacyLevel"] = framework::toStdString(wireText(profile.config.privacyLevel));
    return json;
}

KivoActivity KivoApi::activityFromServer(const Json& map, qint64 nowMs) {
    const QString eventType = rules::text(rules::at(map, "eventType"));
    const QString payload = rules::text(rules::at(map, "payload"));
    KivoActivity a;
    a.type = KivoActivityTypeInfo::fromDbValue(eventType);
    const qint64 created = rules::integer(rules::at(map, "createdAt"));
    a.timestamp = QDateTime::fromMSecsSinceEpoch(created >= 1 ? created : nowMs);
    a.id = rules::integer(rules::at(map, "id"));
    a.targetKivoId = rules::text(rules::at(map, "kivoId"));
    a.content = payload.isEmpty() ? eventType : payload;
    a.relatedEntityId = std::nullopt;
    a.triggerMemoryUpdate = false;
    a.metadata = Json::object();
    a.metadata["deviceId"] = framework::toStdString(rules::text(rules::at(map, "deviceId")));
    a.metadata["eventType"] = framework::toStdString(eventType);
    a.metadata["payload"] = framework::toStdString(payload);
    a.metadata["opId"] = framework::toStdString(rules::text(rules::at(map, "opId")));
    a.metadata["serverId"] = framework::toStdString(rules::text(rules::at(map, "id")));
    return a;
}

Json KivoApi::activityToServer(const KivoActivity& activity) {
    const auto meta = [&activity](const char* key) { return rules::text(rules::at(activity.metadata, key)); };
    bool ok = false;
    const qint64 kivoId = activity.targetKivoId.value_or(QString()).toLongLong(&ok);
    const QString eventType = meta("eventType");
    const QString payload = meta("payload");
    const QString opId = meta("opId");
    Json json = Json::object();
    json["kivoId"] = ok ? kivoId : 0;
    json["deviceId"] = framework::toStdString(meta("deviceId"));
    json["eventType"] =
        framework::toStdString(eventType.isEmpty() ? KivoActivityTypeInfo::name(activity.type) : eventType);
    json["payload"] = framework::toStdString(payload.isEmpty() ? activity.content : payload);
    json["opId"] = framework::toStdString(opId.isEmpty() ? QString::number(activity.id) : opId);
    return json;
}

}  // namespace qd::models
