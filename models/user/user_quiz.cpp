#include "models/user/user_quiz.h"

#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_data_fields.h"
#include "models/research/json_text_field.h"

namespace qd::models {

using framework::field;
using framework::Required;

UserQuiz::UserQuiz() {
    type.reset();
    userId = 0;
    jsonId = -1;
    flowType = -1;
    startTime = 0;
}

const framework::RecordSchema<UserQuiz>& UserQuiz::schema() {
    using R = UserQuiz;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId, Required),
        field<R>("twinId", &R::twinId),
        framework::user_data_fields::withDefault<R>("startTime", &R::startTime, qint64(0)),
        field<R>("endTime", &R::endTime),
        field<R>("nodeId", &R::nodeId),
        field<R>("groupId", &R::groupId),
        field<R>("taskId", &R::taskId),
        field<R>("stage", &R::stage),
        field<R>("value", &R::value),
        field<R>("scores", &R::scores),
        field<R>("results", &R::results),
        field<R>("simples", &R::simples),
        field<R>("kvs", &R::kvs),
        field<R>("updateTime", &R::updateTime),
        field<R>("status", &R::status),
        field<R>("phase", &R::phase),
        field<R>("twinName", &R::twinName),
        field<R>("twinNum", &R::twinNum),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json UserQuiz::toJson() const {
    return schema().write(*this);
}

QList<QuizSettleItemData> UserQuiz::settleItems() const {
    return settleItemsFrom(results, "results");
}

QList<QuizSettleItemData> UserQuiz::settleItemsFrom(const std::optional<QString>& text, const char* field) {
    if (!text || text->isEmpty()) {
        return {};
    }
    return recordsFromJsonText<QuizSettleItemData>(*text, field);
}

void UserQuiz::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind<UserQuiz>(QStringLiteral("user_quiz"));
}

}  // namespace qd::models
