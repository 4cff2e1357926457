#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct SessionMessage;

// One message of an agent conversation. Values: a change is a copy put in the list's place.
struct ChatMessage {
    // Milliseconds since the epoch, "_" and the conversation's counter (ChatStore::generateId).
    QString id;
    // "user", "assistant", "system" or "tool".
    QString role;
    QString content;
    QDateTime timestamp;
    bool isStreaming = false;
    // On assistant messages: {"id", "type": "function", "function": {"name", "arguments": JSON text}}.
    std::optional<QList<framework::Json>> toolCalls;
    // On tool messages: the call this one answers.
    std::optional<QString> toolCallId;
    // An object: "uiOnly", "generationError", "generationInterrupted", "structuredOutput", ...
    std::optional<framework::Json> metadata;
    // Structured parts of a stored session, carried unchanged.
    std::optional<QList<framework::Json>> parts;
    std::optional<QString> reasoningContent;
    bool isThinking = false;

    bool hasReasoning() const { return reasoningContent && !reasoningContent->isEmpty(); }
    // True when the metadata entry is the value true.
    bool metadataFlag(const char* key) const;

    // What copyWith replaces besides the content; unset members keep their value.
    struct Changes {
        std::optional<bool> isThinking;
        std::optional<QString> reasoningContent;
        std::optional<bool> isStreaming;
        std::optional<framework::Json> metadata;
        std::optional<QList<framework::Json>> toolCalls;
    };
    // The content always becomes `content`; id, role, timestamp, toolCallId and parts never change.
    ChatMessage copyWith(QString content, Changes changes = {}) const;

    SessionMessage toSessionMessage() const;
    static ChatMessage fromSessionMessage(const SessionMessage& message);

    bool operator==(const ChatMessage&) const = default;
};

// One executed or refused tool call.
struct ToolCallRecord {
    QString id;
    QString toolName;
    // The arguments, or {"raw_arguments": text} when they could not be decoded.
    framework::Json input = framework::Json::object();
    std::optional<QString> output;
    std::optional<QString> error;
    QDateTime timestamp;
    bool isSuccess = false;

    // Exactly the seven keys, "timestamp" as ISO 8601 text.
    framework::Json toJson() const;
    // For logs: every field, the output cut to 50 characters and followed by "...".
    QString toString() const;
    bool operator==(const ToolCallRecord&) const = default;
};

// The tool list offered to the model in one loop iteration.
struct SentToolsRecord {
    QString id;
    QStringList toolNames;
    int totalTools = 0;
    QDateTime timestamp;

    framework::Json toJson() const;
    bool operator==(const SentToolsRecord&) const = default;
};

// An entry of the tool execution history, which the session format and the debug view keep;
// nothing in the loop fills it.
struct ToolExecutionRecord {
    QString id;
    QString toolName;
    bool isSuccess = false;
    QDateTime timestamp;

    framework::Json toJson() const;
    bool operator==(const ToolExecutionRecord&) const = default;
};

}  // namespace qd::tessary
