#include "tessary/core/session/server_session_codec.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

using framework::Json;

namespace {

const char* const kConfigKeys[] = {"bizType", "kivoId", "deviceId"};

bool isConversation(const SessionMessage& message) {
    return message.role == u"user" || message.role == u"assistant";
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString textOf(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(utf8(*text)) : Json();
}

// Writing fails for text that is not valid UTF-8 (a lone surrogate in the source).
bool writable(const Json& value) {
    try {
        (void)value.dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The configuration's text under `key`: absent when missing or empty; JsonError for another kind.
std::optional<QString> configText(const Json& config, const char* key) {
    const auto it = config.find(key);
    if (it == config.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw framework::JsonError(QStringLiteral("sandboxConfig.%1 is not text").arg(QLatin1String(key)),
                                   QStringLiteral("sandboxConfig.") + QLatin1String(key));
    }
    const QString text = textOf(*it);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QString> stringEntry(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? std::optional(textOf(*it)) : std::nullopt;
}

// Reads one element of the prompts array with its id and state entries; JsonError when any of
// them is of the wrong kind.
SessionMessage decodeMessage(const Json& element, qsizetype index, const QDateTime& baseTime,
                             const Json* idEntry, const Json* stateEntry) {
    if (!element.is_object()) {
        throw framework::JsonError(QStringLiteral("the element is not an object"));
    }
    SessionMessage message;
    const auto requireText = [](const Json& value, const char* key) {
        if (!value.is_string()) {
            throw framework::JsonError(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        }
        return textOf(value);
    };
    if (idEntry && idEntry->contains("id")) {
        message.id = requireText(idEntry->at("id"), "id");
    } else {
        message.id = QStringLiteral("%1_%2").arg(baseTime.toMSecsSinceEpoch()).arg(index);
    }
    message.role =
        element.contains("role") ? requireText(element.at("role"), "role") : QStringLiteral("user");
    message.content = element.contains("content") ? requireText(element.at("content"), "content") : QString();
    if (idEntry) {
        const auto ts = idEntry->find("ts");
        if (ts == idEntry->end() || !ts->is_number()) {
            throw framework::JsonError(QStringLiteral("the message id entry has no \"ts\""));
        }
        // Within the range of dates a QDateTime holds; a number beyond it cannot be a time.
        constexpr double kLimitMs = 8.64e15;
        const double ms = ts->get<double>();
        if (!(ms > -kLimitMs && ms < kLimitMs)) {
            throw framework::JsonError(QStringLiteral("\"ts\" is out of range"));
        }
        message.timestamp =
            QDateTime::fromMSecsSinceEpoch(ts->is_number_float() ? qint64(ms) : ts->get<qint64>());
    } else {
        message.timestamp = baseTime.addSecs(index);
    }
    if (!stateEntry) {
        return message;
    }
    const Json& state = *stateEntry;
    if (const auto it = state.find("metadata"); it != state.end() && !it->is_null()) {
        if (!it->is_object()) {
            throw framework::JsonError(QStringLiteral("\"metadata\" is not an object"));
        }
        message.metadata = *it;
    }
    if (const auto it = state.find("toolCalls"); it != state.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw framework::JsonError(QStringLiteral("\"toolCalls\" is not a list"));
        }
        QList<Json> calls;
        for (const Json& call : *it) {
            if (call.is_object()) {
                calls.append(call);
            }
        }
        message.toolCalls = calls;
    }
    if (const auto it = state.find("toolCallId"); it != state.end() && !it->is_null()) {
        message.toolCallId = requireText(*it, "toolCallId");
    }
    if (const auto it = state.find("parts"); it != state.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw framework::JsonError(QStringLiteral("\"parts\" is not a list"));
        }
        message.parts = QList<Json>(it->begin(), it->end());
    }
    if (const auto it = state.find("reasoningContent"); it != state.end() && !it->is_null()) {
        message.reasoningContent = requireText(*it, "reasoningContent");
    }
    message.isStreaming = state.value("isStreaming", Json(false)) == Json(true);
    message.isThinking = state.value("isThinking", Json(false)) == Json(true);
    if (state.value("contentTruncated", Json(false)) == Json(true)) {
        if (!message.metadata) {
            message.metadata = Json::object();
        }
        (*message.metadata)["contentTruncated"] = true;
    }
    return message;
}

}  // namespace

QString ServerSessionCodec::shorten(const QString& text, int limit) {
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

QString ServerSessionCodec::encodePrompts(const QList<SessionMessage>& messages) {
    Json prompts = Json::array();
    for (const SessionMessage& message : messages) {
        if (isConversation(message)) {
            prompts.push_back(Json{{"role", utf8(message.role)},
                                   {"content", utf8(shorten(message.content, kContentLimit))}});
        }
    }
    return QString::fromStdString(prompts.dump());
}

Json ServerSessionCodec::encodeMessageState(const SessionMessage& message) {
    Json state = Json::object();
    const bool hasMetadata = message.metadata && message.metadata->is_object() && !message.metadata->empty();
    if (hasMetadata) {
        state["metadata"] = *message.metadata;
    }
    if (message.toolCalls && !message.toolCalls->isEmpty()) {
        state["toolCalls"] = Json(std::vector<Json>(message.toolCalls->begin(), message.toolCalls->end()));
    }
    if (message.toolCallId && !message.toolCallId->isEmpty()) {
        state["toolCallId"] = utf8(*message.toolCallId);
    }
    if (message.parts && !message.parts->isEmpty()) {
        state["parts"] = Json(std::vector<Json>(message.parts->begin(), message.parts->end()));
    }
    if (message.reasoningContent && !message.reasoningContent->isEmpty()) {
        state["reasoningContent"] = utf8(*message.reasoningContent);
    }
    if (message.isStreaming) {
        state["isStreaming"] = true;
    }
    if (message.isThinking) {
        state["isThinking"] = true;
    }
    const bool truncated = message.content.size() > kContentLimit;
    if (truncated) {
        state["contentTruncated"] = true;
    }
    if (writable(state)) {
        return state;
    }
    state.erase("parts");
    if (writable(state)) {
        return state;
    }
    Json fallback = Json::object();
    if (hasMetadata && writable(*message.metadata)) {
        fallback["metadata"] = *message.metadata;
    }
    if (truncated) {
        fallback["contentTruncated"] = true;
    }
    return fallback;
}

QString ServerSessionCodec::encodeDetail(const Session& session, int tableType) {
    Json detail = Json::object();
    detail["uuid"] = utf8(session.id);
    detail["product"] = session.product;
    detail["workspacePath"] = optionalText(session.workspacePath);
    detail["currentAgentId"] = optionalText(session.currentAgentId);
    detail["currentModelId"] = optionalText(session.currentModelId);
    Json ids = Json::array();
    Json states = Json::array();
    for (const SessionMessage& message : session.messages) {
        if (isConversation(message)) {
            ids.push_back(Json{{"id", utf8(message.id)}, {"ts", message.timestamp.toMSecsSinceEpoch()}});
            states.push_back(encodeMessageState(message));
        }
    }
    detail["messageIds"] = std::move(ids);
    detail["messageState"] = std::move(states);
    const Json config =
        session.sandboxConfig && session.sandboxConfig->is_object() ? *session.sandboxConfig : Json::object();
    if (!config.empty()) {
        detail["sandboxConfig"] = config;
    }
    if (tableType == kAssistantTableType) {
        const auto bizType = configText(config, "bizType");
        const auto kivoId = configText(config, "kivoId");
        const auto deviceId = configText(config, "deviceId");
        detail["bizType"] = utf8(bizType.value_or(QStringLiteral("kivo")));
        if (kivoId) {
            detail["kivoId"] = utf8(*kivoId);
        }
        if (deviceId) {
            detail["deviceId"] = utf8(*deviceId);
        }
    }
    return QString::fromStdString(detail.dump());
}

qint64 ServerSessionCodec::resolveKeyId(const Session& session, std::optional<qint64> keyId, int tableType) {
    if (keyId && *keyId > 0) {
        return *keyId;
    }
    if (tableType == kAssistantTableType && session.sandboxConfig && session.sandboxConfig->is_object()) {
        const auto it = session.sandboxConfig->find("kivoId");
        if (it != session.sandboxConfig->end()) {
            if (it->is_number_integer() && it->get<qint64>() > 0) {
                return it->get<qint64>();
            }
            if (it->is_string()) {
                bool ok = false;
                const qint64 parsed = textOf(*it).toLongLong(&ok);
                if (ok && parsed > 0) {
                    return parsed;
                }
            }
        }
    }
    return keyId.value_or(0);
}

QString ServerSessionCodec::lastAnswer(const QList<SessionMessage>& messages) {
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role == u"assistant") {
            return shorten(it->content, kAnswerLimit);
        }
    }
    return QString();
}

ServerSessionFields ServerSessionCodec::encode(const Session& session, int tableType,
                                               std::optional<qint64> keyId) {
    ServerSessionFields fields;
    fields.uuid = session.id;
    fields.title = session.title.isEmpty() ? QStringLiteral("未命名对话") : session.title;
    fields.model = session.currentModelId.value_or(QString());
    fields.prompts = encodePrompts(session.messages);
    fields.message = lastAnswer(session.messages);
    fields.keyId = resolveKeyId(session, keyId, tableType);
    fields.detail = encodeDetail(session, tableType);
    fields.tableType = tableType;
    fields.twinId = session.twinId;
    fields.createTime = session.createdAt.toMSecsSinceEpoch();
    return fields;
}

Json ServerSessionCodec::parseDetail(const QString& detail) {
    if (detail.isEmpty()) {
        return Json::object();
    }
    Json parsed = framework::parseJson(detail.toStdString());
    return !parsed.is_discarded() && parsed.is_object() ? parsed : Json::object();
}

std::optional<Json> ServerSessionCodec::decodeSandboxConfig(const Json& detail) {
    if (const auto it = detail.find("sandboxConfig"); it != detail.end() && it->is_object()) {
        return *it;  // keys of a JSON object are text already
    }
    Json gathered = Json::object();
    for (const char* key : kConfigKeys) {
        if (const auto it = detail.find(key);
            it != detail.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            gathered[key] = *it;
        }
    }
    return gathered.empty() ? std::nullopt : std::optional(gathered);
}

QList<SessionMessage> ServerSessionCodec::decodeMessages(const QString& prompts, const QDateTime& baseTime,
                                                         const std::optional<QList<Json>>& messageIds,
                                                         const std::optional<QList<Json>>& messageStates) {
    if (prompts.isEmpty()) {
        return {};
    }
    framework::JsonParseFailure failure;
    const Json parsed = framework::parseJson(prompts.toStdString(), &failure);
    if (parsed.is_discarded() || !parsed.is_array()) {
        qCWarning(lcTessary).noquote()
            << "Failed to decode session messages: " + (parsed.is_discarded()
                                                            ? failure.describe()
                                                            : QStringLiteral("the prompts are not a list"));
        return {};
    }
    QList<SessionMessage> messages;
    for (qsizetype i = 0; i < qsizetype(parsed.size()); ++i) {
        const Json* idEntry = messageIds && i < messageIds->size() ? &(*messageIds)[i] : nullptr;
        const Json* stateEntry = messageStates && i < messageStates->size() ? &(*messageStates)[i] : nullptr;
        try {
            messages.append(decodeMessage(parsed[std::size_t(i)], i, baseTime, idEntry, stateEntry));
        } catch (const std::exception& error) {
            qCWarning(lcTessary).noquote()
                << QStringLiteral("Skipping session message %1 that cannot be decoded: ").arg(i) +
                       QString::fromUtf8(error.what());
        }
    }
    return messages;
}

Session ServerSessionCodec::decodeSession(const QString& sessionId, const QString& title,
                                          const QString& prompts, const QString& detailText,
                                          qint64 createTime, qint64 twinId, qint64 userId,
                                          const framework::Clock& clock) {
    const Json detail = parseDetail(detailText);
    std::optional<QList<Json>> ids;
    if (const auto it = detail.find("messageIds"); it != detail.end() && it->is_array()) {
        ids = QList<Json>(it->begin(), it->end());
    }
    std::optional<QList<Json>> states;
    if (const auto it = detail.find("messageState"); it != detail.end() && it->is_array()) {
        states.emplace();
        for (const Json& state : *it) {
            if (state.is_object()) {
                states->append(state);
            }
        }
    }
    const QDateTime baseTime = QDateTime::fromMSecsSinceEpoch(createTime);
    Session session;
    session.id = sessionId;
    session.title = title;
    session.createdAt = baseTime;
    session.updatedAt = clock.now();
    const auto product = detail.find("product");
    session.product = product != detail.end() && product->is_number_integer() ? product->get<qint64>() : 0;
    session.twinId = twinId;
    session.userId = userId;
    session.workspacePath = stringEntry(detail, "workspacePath");
    session.currentAgentId = stringEntry(detail, "currentAgentId");
    session.currentModelId = stringEntry(detail, "currentModelId");
    session.sandboxConfig = decodeSandboxConfig(detail);
    session.messages = decodeMessages(prompts, baseTime, ids, states);
    return session;
}

}  // namespace qd::tessary
