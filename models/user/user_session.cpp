#include "models/user/user_session.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_data_fields.h"

namespace qd::models {

using framework::field;

UserSession::UserSession() {
    type = 0;
    chatId = -1;
    jsonId = -1;
    flowType = -1;
    userId = -1;
}

const framework::RecordSchema<UserSession>& UserSession::schema() {
    using R = UserSession;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        framework::user_data_fields::withDefault<R>("type", &R::type, 0),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("chatId", &R::chatId),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId),
        field<R>("twinId", &R::twinId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("uuid", &R::uuid),
        field<R>("prompts", &R::prompts),
        field<R>("message", &R::message),
        field<R>("model", &R::model),
        field<R>("tableType", &R::tableType),
        field<R>("keyId", &R::keyId),
        field<R>("detail", &R::detail),
        field<R>("updateTime", &R::updateTime),
    };
    return s;
}

framework::Json UserSession::toJson() const {
    return schema().write(*this);
}

QString UserSession::label() const {
    return QStringLiteral("我的对话");
}

QList<framework::PromptItemData> UserSession::toPrompts() const {
    framework::JsonParseFailure failure;
    const framework::Json parsed = framework::parseJson(QByteArrayView(prompts.toUtf8()), &failure);
    if (parsed.is_discarded()) {
        throw framework::JsonError(QStringLiteral("prompts: ") + failure.describe(),
                                   QStringLiteral("prompts"));
    }
    QList<framework::PromptItemData> items = framework::listFromJson<framework::PromptItemData>(parsed);
    if (items.size() > 1 && !message.isEmpty()) {
        framework::PromptItemData answer;
        answer.role = QStringLiteral("assistant");
        answer.content = message;
        items.append(answer);
    }
    return items;
}

void UserSession::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind<UserSession>(QStringLiteral("user_session"));
}

}  // namespace qd::models
