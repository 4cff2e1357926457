#pragma once

#include "framework/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qd::tessary {

// A moment with microseconds, local or UTC as it was given.
struct TodoTime {
    QDateTime at;
    int microseconds = 0;  // below the millisecond, 0..999

    // 2025-03-01T09:30:05.000, three more digits when the microseconds are not 0, "Z" for UTC.
    QString isoText() const;
    // The same with a space in place of the "T".
    QString plainText() const;
    qint64 toMSecsSinceEpoch() const { return at.toMSecsSinceEpoch(); }
    bool operator==(const TodoTime&) const = default;
};

// An ISO 8601 date or date-time (year of 4 to 6 digits, optional sign; dashes and colons optional;
// "T" or a space; fraction after "." or ","; "Z" or an offset). With a zone the value is UTC,
// without one local. None when the text does not parse.
std::optional<TodoTime> parseTodoTime(const QString& text);

// One entry of the agent's to-do list. Immutable: changes go through copyWith.
struct TodoItem {
    QString id;
    QString content;
    std::optional<QString> description;
    bool completed = false;
    qint64 order = 0;
    TodoTime createdAt;
    std::optional<TodoTime> completedAt;
    std::optional<TodoTime> dueAt;
    // "draft", "confirmed", "syncing", "syncFailed" or "dismissed"
    QString status = QStringLiteral("draft");
    std::optional<QString> priority;
    framework::Json metadata = framework::Json::object();

    bool isConfirmable() const { return status == u"draft" || status == u"syncFailed"; }
    bool isDismissed() const { return status == u"dismissed"; }

    struct Changes {
        std::optional<QString> content;
        std::optional<QString> description;
        bool clearDescription = false;
        std::optional<bool> completed;
        std::optional<TodoTime> completedAt;
        bool clearCompletedAt = false;
        std::optional<qint64> order;
        std::optional<TodoTime> dueAt;
        bool clearDueAt = false;
        std::optional<QString> priority;
        bool clearPriority = false;
        std::optional<QString> status;
        std::optional<framework::Json> metadata;
    };
    // Same id and creation time; a clear flag wins over a value for the same field.
    TodoItem copyWith(const Changes& changes) const;

    // Keys in order; optional ones only when set, "metadata" only when not empty.
    framework::Json toJson() const;
    // "[x] content" or "[ ] content"
    QString toString() const;
    bool operator==(const TodoItem&) const = default;
};

}  // namespace qd::tessary
