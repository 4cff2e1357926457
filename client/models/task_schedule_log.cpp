#include "client/models/task_schedule_log.h"

namespace qd::client {

using framework::field;
using framework::Required;

const framework::RecordSchema<TaskScheduleLog>& TaskScheduleLog::schema() {
    static const framework::RecordSchema<TaskScheduleLog> s{
        field("anotherDay", &TaskScheduleLog::anotherDay, Required),
        field("dateLog", &TaskScheduleLog::dateLog, Required),
        field("logs", &TaskScheduleLog::logs, Required),
    };
    return s;
}

}  // namespace qd::client
