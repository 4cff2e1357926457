#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// The state of one task, read only where a task-status reply is expected (never chosen by table
// name). Its own type and picture are kept in the base `type` and `img`; its reader requires
// "type", so `type` always holds a value.
struct UserTaskStatus : UserData {
    int status = 0;
    qint64 latelyFinishTime = 0;
    QString description;
    qint64 deadlineTime = 0;

    static const RecordSchema<UserTaskStatus>& schema();
    Json toJson() const override;
};

}  // namespace qd::framework
