#include "models/task/task_board.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;
using R = TaskBoard;

const framework::RecordSchema<R>& R::schema() {
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("groupId", &R::groupId, Required),
        field("name", &R::name, Required),
        field("description", &R::description),
        field("empi", &R::empi, Required),
        field("code", &R::code, Required),
        field("serialNumber", &R::serialNumber, Required),
        field("tableId", &R::tableId, Required),
        field("tableType", &R::tableType, Required),
        field("type", &R::type, Required),
        field("status", &R::status, Required),
        field("sort", &R::sort, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

QString R::createTimeStr() const {
    return framework::formatLocalTime(createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace qd::models
