#include "framework/models/user_data/user_task.h"

#include "framework/constants/content_type.h"
#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"
#include "framework/models/user_data/user_data_fields.h"

#include <QDateTime>


namespace qd::framework {

UserTask::UserTask() {
    type = 0;
    userId = 0;
    jsonId = -1;
    flowType = -1;
}

const RecordSchema<UserTask>& UserTask::schema() {
    using R = UserTask;
    static const RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        user_data_fields::withDefault<R>("type", &R::type, 0),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("description", &R::description),
        field<R>("productLine", &R::productLine),
        field<R>("journeyId", &R::journeyId),
        field<R>("groupId", &R::groupId),
        field<R>("taskId", &R::taskId),
        field<R>("parentId", &R::parentId),
        field<R>("parentType", &R::parentType),
        field<R>("nodeId", &R::nodeId),
        field<R>("contentType", &R::contentType),
        field<R>("mode", &R::mode),
        field<R>("status", &R::status),
        field<R>("timer", &R::timer),
        field<R>("startupTime", &R::startupTime),
        field<R>("intervalTime", &R::intervalTime),
        field<R>("deadlineTime", &R::deadlineTime),
        field<R>("latelyFinishTime", &R::latelyFinishTime),
        field<R>("finishTimer", &R::finishTimer),
        field<R>("userName", &R::userName),
        field<R>("detail", &R::detail),
    };
    return s;
}

Json UserTask::toJson() const {
    return schema().write(*this);
}

QColor UserTask::color() const {
    const bool future = createTime > QDateTime::currentMSecsSinceEpoch();
    return future || status == 4 ? DisplayColors::grey() : DisplayColors::blue();
}

QString UserTask::typeName() const {
    return ContentType::toName(contentType);
}

QString UserTask::latelyFinishTimeStr() const {
    return formatTime(latelyFinishTime);
}

QString UserTask::validTimeRange() const {
    return formatTimeRange(createTime, deadlineTime);
}

QString UserTask::toString() const {
    const auto number = [](auto value) { return QString::number(value); };
    const QString typeText = type ? number(*type) : QStringLiteral("null");
    const std::pair<const char*, QString> parts[] = {
        {"userId", number(userId)},
        {"text", text},
        {"img", img},
        {"description", description},
        {"productLine", number(productLine)},
        {"groupId", number(groupId)},
        {"taskId", number(taskId)},
        {"parentId", number(parentId)},
        {"jsonId", number(jsonId)},
        {"parentType", number(parentType)},
        {"nodeId", number(nodeId)},
        {"type", typeText},
        {"status", number(status)},
        {"timer", number(timer)},
        {"createTime", number(createTime)},
        {"startupTime", number(startupTime)},
        {"intervalTime", number(intervalTime)},
        {"deadlineTime", number(deadlineTime)},
        {"latelyFinishTime", number(latelyFinishTime)},
        {"finishTimer", number(finishTimer)},
    };
    QString out = QStringLiteral("UserTask{id: ") + number(id);
    for (const auto& [name, value] : parts) {
        out += QStringLiteral(", ") + QLatin1String(name) + QStringLiteral(": ") + value;
    }
    return out + QLatin1Char('}');
}

}  // namespace qd::framework
