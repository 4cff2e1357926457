#include "tessary/stores/chat_message.h"

#include "tessary/core/session/models/session_message.h"

namespace qd::tessary {

using framework::Json;

bool ChatMessage::metadataFlag(const char* key) const {
    if (!metadata || !metadata->is_object()) {
        return false;
    }
    const auto entry = metadata->find(key);
    return entry != metadata->end() && entry->is_boolean() && entry->get<bool>();
}

ChatMessage ChatMessage::copyWith(QString newContent, Changes changes) const {
    ChatMessage copy = *this;
    copy.content = std::move(newContent);
    if (changes.isThinking) {
        copy.isThinking = *changes.isThinking;
    }
    if (changes.reasoningContent) {
        copy.reasoningContent = std::move(changes.reasoningContent);
    }
    if (changes.isStreaming) {
        copy.isStreaming = *changes.isStreaming;
    }
    if (changes.metadata) {
        copy.metadata = std::move(changes.metadata);
    }
    if (changes.toolCalls) {
        copy.toolCalls = std::move(changes.toolCalls);
    }
    return copy;
}

SessionMessage ChatMessage::toSessionMessage() const {
    SessionMessage message;
    message.id = id;
    message.role = role;
    message.content = content;
    message.timestamp = timestamp;
    message.isStreaming = isStreaming;
    message.toolCalls = toolCalls;
    message.toolCallId = toolCallId;
    message.parts = parts;
    message.reasoningContent = reasoningContent;
    message.isThinking = isThinking;
    message.metadata = metadata;
    return message;
}

ChatMessage ChatMessage::fromSessionMessage(const SessionMessage& message) {
    ChatMessage chat;
    chat.id = message.id;
    chat.role = message.role;
    chat.content = message.content;
    chat.timestamp = message.timestamp;
    chat.isStreaming = message.isStreaming;
    chat.toolCalls = message.toolCalls;
    chat.toolCallId = message.toolCallId;
    chat.metadata = message.metadata;
    chat.parts = message.parts;
    chat.reasoningContent = message.reasoningContent;
    chat.isThinking = message.isThinking;
    return chat;
}

namespace {

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

}  // namespace

Json ToolCallRecord::toJson() const {
    return Json::object({{"id", id.toStdString()},
                         {"toolName", toolName.toStdString()},
                         {"input", input},
                         {"output", optionalText(output)},
                         {"error", optionalText(error)},
                         {"timestamp", toIso8601(timestamp).toStdString()},
                         {"isSuccess", isSuccess}});
}

QString ToolCallRecord::toString() const {
    return QStringLiteral("ToolCallRecord(id: %1, toolName: %2, input: %3, output: %4..., error: %5, timestamp: %6, "
                          "isSuccess: %7)")
        .arg(id, toolName, QString::fromStdString(input.dump(-1, ' ', false, Json::error_handler_t::replace)),
             output.value_or(QString()).left(50), error.value_or(QStringLiteral("null")), toIso8601(timestamp),
             isSuccess ? QStringLiteral("true") : QStringLiteral("false"));
}

Json SentToolsRecord::toJson() const {
    Json names = Json::array();
    for (const QString& name : toolNames) {
        names.push_back(name.toStdString());
    }
    return Json::object({{"id", id.toStdString()},
                         {"toolNames", std::move(names)},
                         {"totalTools", totalTools},
                         {"timestamp", toIso8601(timestamp).toStdString()}});
}

Json ToolExecutionRecord::toJson() const {
    return Json::object({{"id", id.toStdString()},
                         {"toolName", toolName.toStdString()},
                         {"isSuccess", isSuccess},
                         {"timestamp", toIso8601(timestamp).toStdString()}});
}

}  // namespace qd::tessary
