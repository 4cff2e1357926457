#pragma once

#include "framework/data/api/base_api.h"
#include "models/studio/studio_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

// Studio agents and their settings. Replies are read strictly: a record from an object, a list
// from an array of objects; any other shape is a JsonError, recorded and rethrown like every
// failure.
class AgentApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // `json`: the agent as a ready JSON text, posted unchanged.
    QCoro::Task<StudioAgent> addStudioAgent(QString json);
    QCoro::Task<QList<StudioAgent>> queryStudioAgentsByProject(qint64 projectId, int productLine);
    QCoro::Task<StudioAgent> queryStudioAgent(qint64 agentId);
    QCoro::Task<StudioAgent> updateStudioAgentTriggers(qint64 agentId, QString triggers);
    QCoro::Task<StudioAgent> updateStudioAgentTemplate(qint64 agentId, qint64 templateId);
    QCoro::Task<StudioAgent> updateStudioAgentInterval(qint64 agentId, qint64 interval);
    QCoro::Task<StudioAgent> updateStudioAgentTask(qint64 agentId, int task);
    QCoro::Task<StudioAgent> updateStudioAgentSubscribe(qint64 agentId, int subscribe);
    QCoro::Task<StudioAgent> reviewStudioAgent(qint64 agentId, int review);
    QCoro::Task<StudioAgent> updateStudioAgentStatus(qint64 agentId, int status);
};

}  // namespace qd::models
