#include "models/api/task_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "models/api/api_call.h"
#include "models/task/task_timer.h"

namespace qd::models {

using framework::Endpoints;

QCoro::Task<qint64> TaskApi::changeUserTaskStatus(qint64 taskId, qint64 status) {
    return decoded<qint64>(dio(), dio()->put(api::joinPath(Endpoints::changeUserTaskStatus.url(), {taskId, status})),
                           &api::integerData);
}

QCoro::Task<QList<TaskTrigger>> TaskApi::queryTaskTriggerList() {
    return decoded<QList<TaskTrigger>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryTaskTriggerList.url(), {qint64(framework::Config::productLine)})),
        &api::listData<TaskTrigger>);
}

QCoro::Task<QList<TaskTimer>> TaskApi::queryTaskTimerList() {
    return decoded<QList<TaskTimer>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryTaskTimerList.url(), {qint64(framework::Config::productLine)})),
        &api::listData<TaskTimer>);
}

}  // namespace qd::models
