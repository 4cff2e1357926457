#include "models/research/user_quiz_simple.h"

#include "framework/models/common/time_format.h"
#include "models/user/user_quiz.h"

namespace qd::models {

using framework::field;
using framework::Required;

UserQuizSimple::UserQuizSimple() {
    type.reset();
}

const framework::RecordSchema<UserQuizSimple>& UserQuizSimple::schema() {
    using R = UserQuizSimple;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("recordTime", &R::recordTime),
        field<R>("jsonId", &R::jsonId, Required),
        field<R>("flowType", &R::flowType, Required),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId, Required),
        field<R>("twinId", &R::twinId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("nodeId", &R::nodeId, Required),
        field<R>("groupId", &R::groupId, Required),
        field<R>("simples", &R::simples),
        field<R>("twinName", &R::twinName),
        field<R>("userName", &R::userName),
        field<R>("status", &R::status),
        field<R>("updateTime", &R::updateTime, Required),
        field<R>("detail", &R::detail),
        field<R>("phase", &R::phase),
    };
    return s;
}

framework::Json UserQuizSimple::toJson() const {
    return schema().write(*this);
}

QString UserQuizSimple::createTimeStr() const {
    return framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("MM-dd HH:mm"));
}

QList<QuizSettleItemData> UserQuizSimple::settleItems() const {
    return UserQuiz::settleItemsFrom(simples, "simples");
}

}  // namespace qd::models
