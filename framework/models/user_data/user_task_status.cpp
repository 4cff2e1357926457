#include "framework/models/user_data/user_task_status.h"

#include "framework/models/user_data/user_data_fields.h"

namespace qd::framework {

const RecordSchema<UserTaskStatus>& UserTaskStatus::schema() {
    using R = UserTaskStatus;
    static const RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("status", &R::status, Required),
        field<R>("latelyFinishTime", &R::latelyFinishTime, Required),
        field<R>("img", &R::img, Required),
        field<R>("description", &R::description, Required),
        field<R>("deadlineTime", &R::deadlineTime, Required),
        user_data_fields::required<R>("type", &R::type),
    };
    return s;
}

Json UserTaskStatus::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::framework
