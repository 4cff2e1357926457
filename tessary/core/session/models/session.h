#pragma once

#include "framework/core/json.h"
#include "tessary/core/session/models/session_message.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// The counts of a session's messages by role ("user", "assistant", "tool"; case-sensitive).
struct SessionSummary {
    qint64 messageCount = 0;
    qint64 userMessageCount = 0;
    qint64 assistantMessageCount = 0;
    qint64 toolUseCount = 0;

    framework::Json toJson() const;
    // All four keys must be present and integers; JsonError otherwise.
    static SessionSummary fromJson(const framework::Json& json);
    QString toString() const;

    bool operator==(const SessionSummary&) const = default;
};

// Whose a session is: the account's product line, twin and user. The shared session database
// answers every read, list, restore and clean-up only within one context.
struct SessionUserContext {
    qint64 product = 0;
    qint64 twinId = 0;
    qint64 userId = 0;

    bool operator==(const SessionUserContext&) const = default;
};

// One agent conversation: its messages in order, their counts, whose it is, the session it was
// forked from and the sandbox context it was last saved with (kept in memory and JSON only).
struct Session {
    QString id;  // UUID version 4, lowercase
    QString title;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> parentId;
    QList<SessionMessage> messages;
    bool isArchived = false;
    std::optional<SessionSummary> summary;
    qint64 product = 0;
    qint64 twinId = 0;
    qint64 userId = 0;
    std::optional<QString> workspacePath;
    std::optional<QString> currentAgentId;
    std::optional<QString> currentModelId;
    std::optional<framework::Json> sandboxConfig;  // an object
    QList<framework::Json> toolExecutionHistory;
    QList<framework::Json> toolCallHistory;

    // A new empty session titled "New Session - <local time>" unless a title is given.
    static Session create(std::optional<QString> title, const framework::Clock& clock);
    static QString generateId();
    // "<title> (fork #1)", or the last "(fork #n)" counted up.
    static QString forkedTitle(const QString& title);

    SessionUserContext userContext() const { return {product, twinId, userId}; }
    // Appends and sets updatedAt to now; the summary stays.
    void addMessage(SessionMessage message, const framework::Clock& clock);
    void updateSummary();
    // A copy with new ids (its own and every message's), this session as parent, no summary.
    Session fork(const framework::Clock& clock) const;

    framework::Json toJson() const;
    QString toString() const;

    // Sessions are the same conversation when their ids are.
    bool operator==(const Session& other) const { return id == other.id; }
};

// Sessions are shared: the object a manager saves is the one its caller keeps changing.
using SessionPtr = std::shared_ptr<Session>;

}  // namespace qd::tessary
