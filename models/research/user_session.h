#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/user_data/user_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// The optional arguments of the session constructor, with their defaults.
struct UserSessionExtras {
    qint64 id = 0;
    qint64 userId = -1;
    qint64 chatId = -1;
    qint64 jsonId = -1;
    int flowType = -1;
    int type = 0;
    qint64 dateTime = 0;
    qint64 updateTime = 0;
    QString img;
    QString recordTime;
    QString tableName = QStringLiteral("unknown");
    QString text;
};

// A stored LLM chat session of a subject ("user_session"). `startTime` and `endTime` are null
// unless the reply carries them.
struct UserSession : framework::UserData {
    QString uuid;     // the session's id in the local session store
    QString prompts;  // JSON text of the message list
    QString message;  // the last assistant answer
    QString model;
    qint64 tableType = 0;  // what the session belongs to, with `keyId`
    qint64 keyId = 0;
    QString detail;
    qint64 updateTime = 0;

    UserSession();
    // How the agent's session store makes a session to upload.
    UserSession(QString uuid, QString prompts, QString message, QString model, qint64 tableType, qint64 keyId,
                QString detail, qint64 createTime, QString title, qint64 twinId,
                UserSessionExtras extras = {});

    static const framework::RecordSchema<UserSession>& schema();
    framework::Json toJson() const override;

    QString label() const override;
    // The stored messages, then the last answer as an "assistant" message when there are stored
    // messages and the answer is not empty. Throws JsonError when `prompts` is not JSON or not a
    // list of messages.
    QList<framework::PromptItemData> toPrompts() const;

    static void registerKind(framework::UserDataFactory& factory);
};

using UserSessionPtr = std::shared_ptr<const UserSession>;

}  // namespace qd::models
