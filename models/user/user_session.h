#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/user_data/user_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// A stored assistant chat session of a user ("user_session").
struct UserSession : framework::UserData {
    QString uuid;     // the session's id in the local session store
    QString prompts;  // JSON text of the message list (PromptItemData objects)
    QString message;  // the last assistant answer
    QString model;
    qint64 tableType = 0;
    qint64 keyId = 0;
    QString detail;  // empty, or a JSON object that may hold "uuid"
    qint64 updateTime = 0;

    UserSession();

    static const framework::RecordSchema<UserSession>& schema();
    framework::Json toJson() const override;
    // "我的对话".
    QString label() const override;

    // The stored prompts; with more than one of them and a last answer, the answer is appended as
    // an "assistant" item. Throws JsonError when `prompts` is not a JSON list of prompt items.
    QList<framework::PromptItemData> toPrompts() const;

    static void registerKind(framework::UserDataFactory& factory);
};

}  // namespace qd::models
