#pragma once

#include "framework/core/json.h"
#include "tessary/core/session/models/session.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// The text fields of a server session record for one local session: the conversation in
// `prompts` (user and assistant messages, content cut to 8000), everything else a local session
// needs in `detail`, the last answer (cut to 500) in `message`.
struct ServerSessionFields {
    QString uuid;
    QString title;  // "未命名对话" for an empty title
    QString model;
    QString prompts;
    QString message;
    qint64 keyId = 0;
    QString detail;
    int tableType = 0;
    qint64 twinId = 0;
    qint64 createTime = 0;  // milliseconds since the epoch
};

// Conversions between local sessions and server session records (table type 43 for the assistant
// conversations). A content cut short for the record is marked in its message state
// ("contentTruncated") and comes back with that mark in the message metadata. Restoring drops
// only an element that cannot be read, never the others.
class ServerSessionCodec {
public:
    static constexpr int kAssistantTableType = 43;
    static constexpr int kContentLimit = 8000;
    static constexpr int kAnswerLimit = 500;

    ServerSessionCodec() = delete;

    // The first `limit` UTF-16 units and "...", or the text itself when it is not longer.
    static QString shorten(const QString& text, int limit);
    static QString encodePrompts(const QList<SessionMessage>& messages);
    static framework::Json encodeMessageState(const SessionMessage& message);
    // framework::JsonError when the sandbox configuration's "bizType", "kivoId" or "deviceId" is
    // present and not text.
    static QString encodeDetail(const Session& session, int tableType);
    static qint64 resolveKeyId(const Session& session, std::optional<qint64> keyId, int tableType);
    static QString lastAnswer(const QList<SessionMessage>& messages);
    static ServerSessionFields encode(const Session& session, int tableType, std::optional<qint64> keyId);

    // An object; empty for text that is not a JSON object.
    static framework::Json parseDetail(const QString& detail);
    static std::optional<framework::Json> decodeSandboxConfig(const framework::Json& detail);
    static QList<SessionMessage> decodeMessages(const QString& prompts, const QDateTime& baseTime,
                                                const std::optional<QList<framework::Json>>& messageIds,
                                                const std::optional<QList<framework::Json>>& messageStates);
    // The session of a record's fields, under the id asked for; updated now.
    static Session decodeSession(const QString& sessionId, const QString& title, const QString& prompts,
                                 const QString& detail, qint64 createTime, qint64 twinId, qint64 userId,
                                 const framework::Clock& clock);
};

}  // namespace qd::tessary
