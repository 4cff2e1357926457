#include "client/data/group_task_api.h"

#include "models/api/api_call.h"
#include "models/task/task_board.h"

namespace qd::client {

using models::api::joinPath;

QCoro::Task<QList<models::TaskBoard>> GroupTaskApi::queryTaskBoards(qint64 groupId) {
    return decoded<QList<models::TaskBoard>>(dio(), dio()->get(joinPath(queryGroupTaskBoards.url(), {groupId})),
                                             &models::api::listData<models::TaskBoard>);
}

QCoro::Task<qint64> GroupTaskApi::deleteTaskBoard(qint64 id) {
    return decoded<qint64>(dio(), dio()->deleteResource(joinPath(deleteGroupTaskBoard.url(), {id})),
                           &models::api::integerData);
}

}  // namespace qd::client
