#include "models/task/task_timer.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<TaskTimer>& TaskTimer::schema() {
    using R = TaskTimer;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("name", &R::name, Required),
        field("cron", &R::cron, Required),
        field("description", &R::description, Required),
        field("status", &R::status, Required),
        field("productLine", &R::productLine, Required),
        field("type", &R::type, Required),
        field("lastExecuteTime", &R::lastExecuteTime, Required),
        field("nextExecuteTime", &R::nextExecuteTime, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

const framework::RecordSchema<TaskTrigger>& TaskTrigger::schema() {
    using R = TaskTrigger;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("name", &R::name, Required),
        field("description", &R::description, Required),
        field("key", &R::key, Required),
        field("status", &R::status, Required),
        field("productLine", &R::productLine, Required),
        field("intervalTime", &R::intervalTime, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

}  // namespace qd::models
