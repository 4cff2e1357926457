#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/paging/page_result.h"
#include "models/user/user_session.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::models {

// The stored agent chat sessions of a user. Pages and saves record and rethrow their failures; the
// single-session reads answer any failure with null and the deletion with false, after recording
// it.
class SessionApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    struct SaveArgs {
        QString detail;
        qint64 id = 0;
        qint64 keyId = 0;
        QString message;
        QString model;
        QString prompts;  // JSON list of messages
        QString title;
        qint64 twinId = -1;
        qint64 userId = -1;
        QString uuid;
    };

    // 20 sessions a page, "keyId" 0.
    QCoro::Task<framework::PageResult<UserSession>> querySessionPage(qint64 userId, qint64 twinId,
                                                                     int current, int tableType);
    // Sends nothing and answers {} unless the prompts hold a real exchange; saves always carry
    // table type 43 and a detail object holding the uuid.
    QCoro::Task<framework::Json> saveSession(SaveArgs args);
    QCoro::Task<std::optional<UserSession>> querySessionById(qint64 id);
    // The uuid is one percent-encoded path segment.
    QCoro::Task<std::optional<UserSession>> querySessionByUuid(qint64 userId, qint64 twinId, QString uuid);
    // GET ".../deleteUserSession/<id>", the backend's own state-changing GET; true only when the
    // reply's top-level "success" is true.
    QCoro::Task<bool> deleteSessionById(qint64 id);

    // Whether the prompts text is a JSON list with a "user" or "assistant" message of non-blank
    // text; a role or content that is present but not a text ends the test with false.
    static bool hasConversationPrompts(const QString& prompts);
    // The detail as a JSON object text whose "uuid" is set (an empty or null one replaced by
    // `uuid`). Throws JsonError when "uuid" is neither a text nor null.
    static QString normalizeDetail(const QString& detail, const QString& uuid);
};

}  // namespace qd::models
