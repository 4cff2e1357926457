#pragma once

#include "framework/config/endpoints.h"
#include "framework/data/api/base_api.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::models {
struct TaskBoard;
}

namespace qd::client {

// The task items of the group page: the scoring and dialogue tasks assigned in one research group,
// and removing one of them. Apart from the account's own task client.
class GroupTaskApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET ".../queryGroupTaskBoards/<groupId>": the group's items, newest first.
    static constexpr framework::Endpoint queryGroupTaskBoards{framework::EndpointBase::Rest,
                                                              u"/workbench/queryGroupTaskBoards"};
    // DELETE ".../deleteGroupTaskBoard/<id>": "data" is the number of items removed.
    static constexpr framework::Endpoint deleteGroupTaskBoard{framework::EndpointBase::Rest,
                                                              u"/workbench/deleteGroupTaskBoard"};

    QCoro::Task<QList<models::TaskBoard>> queryTaskBoards(qint64 groupId);
    QCoro::Task<qint64> deleteTaskBoard(qint64 id);
};

}  // namespace qd::client
