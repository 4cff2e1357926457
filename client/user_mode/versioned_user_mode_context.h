#pragma once

#include "framework/core/record.h"
#include "models/research/user_subject.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::client {

// One saved subject mode ("用户模式") of one edition: whether it is on, for which subject, and where
// to go when it is restored.
struct VersionedUserModeContext {
    // Lower-case edition code the context was saved for.
    QString versionCode;
    // Always "subject" when written.
    QString modeName = QStringLiteral("subject");
    bool isActive = false;
    // The subject's JSON text.
    std::optional<QString> payloadJson;
    // Always "/subject/detail" when written.
    std::optional<QString> entryRoute;
    // When the context was made, ms since the epoch.
    qint64 updatedAt = 0;

    // JSON: exactly the six keys; a missing or null key reads as the default above, a value of
    // the wrong type fails with JsonError.
    static const framework::RecordSchema<VersionedUserModeContext>& schema();

    bool hasPayload() const { return payloadJson && !payloadJson->isEmpty(); }
    // The subject decoded from the payload; nullopt when there is none or it is not a subject.
    std::optional<models::UserSubject> toUserSubject() const;
};

}  // namespace qd::client
