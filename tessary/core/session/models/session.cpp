#include "tessary/core/session/models/session.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"

#include <QRegularExpression>
#include <QUuid>

namespace qd::tessary {

using framework::Json;

namespace {

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

Json arrayOf(const QList<Json>& values) {
    Json array = Json::array();
    for (const Json& value : values) {
        array.push_back(value);
    }
    return array;
}

qint64 countOf(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) {
        throw framework::JsonError(
            QStringLiteral("SessionSummary: \"%1\" is missing or not an integer").arg(QLatin1String(key)),
            QLatin1String(key));
    }
    return it->get<qint64>();
}

}  // namespace

Json SessionSummary::toJson() const {
    Json json = Json::object();
    json["messageCount"] = messageCount;
    json["userMessageCount"] = userMessageCount;
    json["assistantMessageCount"] = assistantMessageCount;
    json["toolUseCount"] = toolUseCount;
    return json;
}

SessionSummary SessionSummary::fromJson(const Json& json) {
    if (!json.is_object()) {
        throw framework::JsonError(QStringLiteral("SessionSummary: not an object"));
    }
    return {countOf(json, "messageCount"), countOf(json, "userMessageCount"),
            countOf(json, "assistantMessageCount"), countOf(json, "toolUseCount")};
}

QString SessionSummary::toString() const {
    return QStringLiteral("SessionSummary(messages: %1, user: %2, assistant: %3, tools: %4)")
        .arg(messageCount)
        .arg(userMessageCount)
        .arg(assistantMessageCount)
        .arg(toolUseCount);
}

QString Session::generateId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Session Session::create(std::optional<QString> title, const framework::Clock& clock) {
    Session session;
    session.id = generateId();
    session.title = title ? *title
                          : QStringLiteral("New Session - ") +
                                clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    session.createdAt = clock.now();
    session.updatedAt = clock.now();
    return session;
}

QString Session::forkedTitle(const QString& title) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(.+) \(fork #(\d+)\)\z)"));
    const QRegularExpressionMatch match = pattern.match(title);
    if (!match.hasMatch()) {
        return title + QStringLiteral(" (fork #1)");
    }
    bool ok = false;
    const qint64 number = match.captured(2).toLongLong(&ok);
    if (!ok) {  // more digits than a number holds: count it as a title without a suffix
        return title + QStringLiteral(" (fork #1)");
    }
    return match.captured(1) + QStringLiteral(" (fork #%1)").arg(number + 1);
}

void Session::addMessage(SessionMessage message, const framework::Clock& clock) {
    messages.append(std::move(message));
    updatedAt = clock.now();
}

void Session::updateSummary() {
    SessionSummary counts;
    counts.messageCount = messages.size();
    for (const SessionMessage& message : std::as_const(messages)) {
        if (message.role == u"user") {
            ++counts.userMessageCount;
        } else if (message.role == u"assistant") {
            ++counts.assistantMessageCount;
        } else if (message.role == u"tool") {
            ++counts.toolUseCount;
        }
    }
    summary = counts;
}

Session Session::fork(const framework::Clock& clock) const {
    Session copy;
    copy.title = forkedTitle(title);
    for (const SessionMessage& message : messages) {
        SessionMessage forked = message;
        forked.id = generateId();
        copy.messages.append(std::move(forked));
    }
    // JSON values are values: the copies share nothing with this session.
    copy.toolExecutionHistory = toolExecutionHistory;
    copy.toolCallHistory = toolCallHistory;
    copy.id = generateId();
    copy.createdAt = clock.now();
    copy.updatedAt = clock.now();
    copy.parentId = id;
    copy.product = product;
    copy.twinId = twinId;
    copy.userId = userId;
    copy.workspacePath = workspacePath;
    copy.currentAgentId = currentAgentId;
    copy.currentModelId = currentModelId;
    copy.sandboxConfig = sandboxConfig;
    return copy;
}

Json Session::toJson() const {
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["title"] = title.toStdString();
    json["createdAt"] = toIso8601(createdAt).toStdString();
    json["updatedAt"] = toIso8601(updatedAt).toStdString();
    json["parentId"] = optionalText(parentId);
    Json list = Json::array();
    for (const SessionMessage& message : messages) {
        list.push_back(message.toJson());
    }
    json["messages"] = std::move(list);
    json["isArchived"] = isArchived;
    json["summary"] = summary ? summary->toJson() : Json();
    json["product"] = product;
    json["twinId"] = twinId;
    json["userId"] = userId;
    json["workspacePath"] = optionalText(workspacePath);
    json["currentAgentId"] = optionalText(currentAgentId);
    json["currentModelId"] = optionalText(currentModelId);
    json["sandboxConfig"] = sandboxConfig ? *sandboxConfig : Json();
    json["toolExecutionHistory"] = arrayOf(toolExecutionHistory);
    json["toolCallHistory"] = arrayOf(toolCallHistory);
    return json;
}

QString Session::toString() const {
    return QStringLiteral("Session(id: %1, title: %2, messages: %3)").arg(id, title).arg(messages.size());
}

}  // namespace qd::tessary
