#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::models {

struct TaskTrigger;
struct TaskTimer;

// One user task's status, and the task triggers and timers of the product line. Every call
// records a failure with onError and throws it on unchanged.
class TaskApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The task card passes 0 or 1; the server's integer comes back uninterpreted.
    QCoro::Task<qint64> changeUserTaskStatus(qint64 taskId, qint64 status);
    QCoro::Task<QList<TaskTrigger>> queryTaskTriggerList();
    QCoro::Task<QList<TaskTimer>> queryTaskTimerList();
};

}  // namespace qd::models
