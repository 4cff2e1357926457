#include "models/research/user_session.h"

#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_data_fields.h"
#include "models/research/json_text_field.h"

#include <utility>

namespace qd::models {

using framework::field;
namespace fields = framework::user_data_fields;

UserSession::UserSession() {
    type = 0;
    chatId = -1;
    jsonId = -1;
    flowType = -1;
}

UserSession::UserSession(QString uuid, QString prompts, QString message, QString model, qint64 tableType,
                         qint64 keyId, QString detail, qint64 createTime, QString title, qint64 twinId,
                         UserSessionExtras extras)
    : uuid(std::move(uuid)),
      prompts(std::move(prompts)),
      message(std::move(message)),
      model(std::move(model)),
      tableType(tableType),
      keyId(keyId),
      detail(std::move(detail)),
      updateTime(extras.updateTime) {
    this->createTime = createTime;
    this->title = std::move(title);
    this->twinId = twinId;
    id = extras.id;
    userId = extras.userId;
    chatId = extras.chatId;
    jsonId = extras.jsonId;
    flowType = extras.flowType;
    type = extras.type;
    dateTime = extras.dateTime;
    img = std::move(extras.img);
    recordTime = std::move(extras.recordTime);
    tableName = std::move(extras.tableName);
    text = std::move(extras.text);
}

const framework::RecordSchema<UserSession>& UserSession::schema() {
    using R = UserSession;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        fields::withDefault<R>("type", &R::type, 0),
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
    QList<framework::PromptItemData> items =
        recordsFromJsonText<framework::PromptItemData>(prompts, "prompts");
    if (items.isEmpty() || message.isEmpty()) {
        return items;
    }
    items.append({QStringLiteral("assistant"), message, QString(), QString()});
    return items;
}

void UserSession::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind<UserSession>(QStringLiteral("user_session"));
}

}  // namespace qd::models
