#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// One stored message of an agent session.
struct SessionMessage {
    QString id;
    QString role;  // "user", "assistant", "system", "tool" or any other text
    QString content;
    QDateTime timestamp;  // local wall-clock time (the clock counts whole milliseconds)
    bool isStreaming = false;
    std::optional<QList<framework::Json>> toolCalls;  // objects
    std::optional<QString> toolCallId;
    std::optional<QList<framework::Json>> parts;
    std::optional<QString> reasoningContent;
    bool isThinking = false;
    std::optional<framework::Json> metadata;  // an object

    // "id", "role", "content", "timestamp", "isStreaming" always; the others only when they carry
    // something ("isThinking" only when true).
    framework::Json toJson() const;
    // "SessionMessage(id: ..., role: ..., content: <first 50 characters>...)", for logs only.
    QString toString() const;

    bool operator==(const SessionMessage&) const = default;
};

// "2025-03-07T09:05:02.417", with "Z" appended for a time in UTC.
QString toIso8601(const QDateTime& time);

}  // namespace qd::tessary
