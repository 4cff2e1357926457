#include "framework/models/user_data/user_message.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"
#include "framework/models/user_data/user_data_fields.h"

#include <QDateTime>

namespace qd::framework {

UserMessage::UserMessage() {
    type = 0;
    userId = 0;
    startTime = 0;
    jsonId = -1;
    flowType = -1;
    endTime = -1;
}

const RecordSchema<UserMessage>& UserMessage::schema() {
    using R = UserMessage;
    using user_data_fields::withDefault;
    static const RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        withDefault<R>("type", &R::type, 0),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId),
        withDefault<R>("startTime", &R::startTime, qint64(0)),
        withDefault<R>("endTime", &R::endTime, qint64(-1)),
        field<R>("product", &R::product),
        field<R>("status", &R::status),
        field<R>("updateTime", &R::updateTime),
        field<R>("detail", &R::detail),
    };
    return s;
}

Json UserMessage::toJson() const {
    return schema().write(*this);
}

QColor UserMessage::color() const {
    const bool future = createTime > QDateTime::currentMSecsSinceEpoch();
    return future || status == 4 ? DisplayColors::grey() : DisplayColors::blue();
}

std::optional<int> UserMessage::tableDataType() const {
    return 53;
}

QString UserMessage::startTimeStr() const {
    return formatTime(startTime.value_or(0));
}

}  // namespace qd::framework
