#include "tessary/core/session/models/session_message.h"

namespace qd::tessary {

using framework::Json;

namespace {

Json arrayOf(const QList<Json>& values) {
    Json array = Json::array();
    for (const Json& value : values) {
        array.push_back(value);
    }
    return array;
}

}  // namespace

QString toIso8601(const QDateTime& time) {
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (time.timeSpec() == Qt::UTC) {
        text += u'Z';
    }
    return text;
}

Json SessionMessage::toJson() const {
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["role"] = role.toStdString();
    json["content"] = content.toStdString();
    json["timestamp"] = toIso8601(timestamp).toStdString();
    json["isStreaming"] = isStreaming;
    if (toolCalls && !toolCalls->isEmpty()) {
        json["toolCalls"] = arrayOf(*toolCalls);
    }
    if (toolCallId && !toolCallId->isEmpty()) {
        json["toolCallId"] = toolCallId->toStdString();
    }
    if (parts && !parts->isEmpty()) {
        json["parts"] = arrayOf(*parts);
    }
    if (reasoningContent && !reasoningContent->isEmpty()) {
        json["reasoningContent"] = reasoningContent->toStdString();
    }
    if (isThinking) {
        json["isThinking"] = true;
    }
    if (metadata && metadata->is_object() && !metadata->empty()) {
        json["metadata"] = *metadata;
    }
    return json;
}

QString SessionMessage::toString() const {
    return QStringLiteral("SessionMessage(id: ") + id + QStringLiteral(", role: ") + role +
           QStringLiteral(", content: ") + content.left(50) + QStringLiteral("...)");
}

}  // namespace qd::tessary
