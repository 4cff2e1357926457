#include "models/api/session_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;
using framework::PageResult;

namespace {

constexpr int kSessionPageSize = 20;
constexpr int kSavedTableType = 43;

Json parsed(const QString& text) {
    return framework::parseJson(QByteArrayView(text.toUtf8()));
}

PageResult<UserSession> sessionPageOf(const Json& data) {
    return PageResult<UserSession>::fromJson(data);
}

Json savedOf(const Json& data) {
    if (!data.is_object()) {
        framework::JsonPath().failType("an object", data);
    }
    return data;
}

std::optional<UserSession> sessionOf(const Json& data) {
    return framework::fromJson<UserSession>(data);
}

bool successOf(const Json& body) {
    if (!body.is_object()) {
        framework::JsonPath().failType("an object", body);
    }
    const auto success = body.find("success");
    if (success == body.end() || success->is_null()) {
        return false;
    }
    if (!success->is_boolean()) {
        const framework::JsonPath root;
        framework::JsonPath(root, "success").failType("a bool", *success);
    }
    return success->get<bool>();
}

// Answers `fallback` for any failure of `call`, which has already recorded it.
template <class T>
QCoro::Task<T> orFallback(QCoro::Task<T> call, T fallback) {
    try {
        co_return co_await std::move(call);
    } catch (...) {
    }
    co_return fallback;
}

QCoro::Task<Json> saveIfConversation(std::shared_ptr<framework::DioClient> dio, SessionApi::SaveArgs args) {
    if (!SessionApi::hasConversationPrompts(args.prompts)) {
        co_return Json::object();
    }
    Json body;
    try {
        body = Json::object();
        body["id"] = args.id;
        body["uuid"] = framework::toStdString(args.uuid);
        body["title"] = framework::toStdString(args.title);
        body["model"] = framework::toStdString(args.model);
        body["tableType"] = kSavedTableType;
        body["userId"] = args.userId;
        body["twinId"] = args.twinId;
        body["prompts"] = framework::toStdString(args.prompts);
        body["message"] = framework::toStdString(args.message);
        body["keyId"] = args.keyId;
        body["detail"] = framework::toStdString(SessionApi::normalizeDetail(args.detail, args.uuid));
        body["product"] = framework::Config::productLine;
    } catch (...) {
        framework::BaseAPI::recordError(api_support::appLogOf(*dio), std::current_exception());
        throw;
    }
    co_return co_await api_support::decodedBy<Json>(dio, dio->post(Endpoints::saveUserSession.url(), body),
                                                    &savedOf);
}

}  // namespace

bool SessionApi::hasConversationPrompts(const QString& prompts) {
    if (prompts.trimmed().isEmpty()) {
        return false;
    }
    const Json list = parsed(prompts);
    if (!list.is_array() || list.empty()) {
        return false;
    }
    for (const Json& message : list) {
        if (!message.is_object()) {
            continue;
        }
        const auto role = message.find("role");
        const auto content = message.find("content");
        const bool roleIsText = role == message.end() || role->is_null() || role->is_string();
        const bool contentIsText = content == message.end() || content->is_null() || content->is_string();
        if (!roleIsText || !contentIsText) {
            return false;
        }
        const QString roleText = role != message.end() && role->is_string()
                                     ? framework::toQString(role->get_ref<const std::string&>())
                                     : QString();
        const QString contentText = content != message.end() && content->is_string()
                                        ? framework::toQString(content->get_ref<const std::string&>())
                                        : QString();
        if ((roleText == u"user" || roleText == u"assistant") && !contentText.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

QString SessionApi::normalizeDetail(const QString& detail, const QString& uuid) {
    Json map = Json::object();
    if (!detail.trimmed().isEmpty()) {
        const Json value = parsed(detail);
        if (value.is_object()) {
            map = value;
        }
    }
    const auto current = map.find("uuid");
    if (current != map.end() && !current->is_null() && !current->is_string()) {
        const framework::JsonPath root;
        framework::JsonPath(root, "uuid").failType("a string or null", *current);
    }
    if (current == map.end() || current->is_null() || current->get_ref<const std::string&>().empty()) {
        map["uuid"] = framework::toStdString(uuid);
    }
    return framework::toQString(map.dump());
}

QCoro::Task<PageResult<UserSession>> SessionApi::querySessionPage(qint64 userId, qint64 twinId, int current,
                                                                  int tableType) {
    const Json body{{"userId", userId},   {"twinId", twinId},         {"tableType", tableType},
                    {"current", current}, {"size", kSessionPageSize}, {"keyId", 0}};
    return decoded<PageResult<UserSession>>(dio(), dio()->post(Endpoints::queryUserSessionPage.url(), body),
                                            &sessionPageOf);
}

QCoro::Task<Json> SessionApi::saveSession(SaveArgs args) {
    return saveIfConversation(dio(), std::move(args));
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySessionById(qint64 id) {
    return orFallback<std::optional<UserSession>>(
        decoded<std::optional<UserSession>>(
            dio(), dio()->get(api_support::withSegments(Endpoints::queryUserSession, {id})), &sessionOf),
        std::nullopt);
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySessionByUuid(qint64 userId, qint64 twinId,
                                                                       QString uuid) {
    const QString url = api_support::withSegments(Endpoints::queryUserSessionByUuid, {userId, twinId}) +
                        u'/' + api_support::pathSegment(uuid);
    return orFallback<std::optional<UserSession>>(
        decoded<std::optional<UserSession>>(dio(), dio()->get(url), &sessionOf), std::nullopt);
}

QCoro::Task<bool> SessionApi::deleteSessionById(qint64 id) {
    return orFallback<bool>(
        api_support::readReplyBy<bool>(
            dio(), dio()->get(api_support::withSegments(Endpoints::deleteUserSession, {id})), &successOf),
        false);
}

}  // namespace qd::models
