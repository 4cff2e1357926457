#include "models/api/agent_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using api_support::recordOf;
using api_support::withSegments;
using framework::Endpoints;

namespace {

QCoro::Task<StudioAgent> putAgent(const AgentApi& api, const framework::Endpoint& endpoint,
                                  std::initializer_list<qint64> segments, framework::RequestBody body = {}) {
    return api_support::decodedBy<StudioAgent>(
        api.dio(), api.dio()->put(withSegments(endpoint, segments), body), &recordOf<StudioAgent>);
}

}  // namespace

QCoro::Task<StudioAgent> AgentApi::addStudioAgent(QString json) {
    return decoded<StudioAgent>(dio(), dio()->post(Endpoints::addStudioAgent.url(), std::move(json)),
                                &recordOf<StudioAgent>);
}

QCoro::Task<QList<StudioAgent>> AgentApi::queryStudioAgentsByProject(qint64 projectId, int productLine) {
    return decoded<QList<StudioAgent>>(
        dio(), dio()->get(withSegments(Endpoints::queryMerchantStudioAgents, {projectId, productLine})),
        &recordOf<QList<StudioAgent>>);
}

QCoro::Task<StudioAgent> AgentApi::queryStudioAgent(qint64 agentId) {
    return decoded<StudioAgent>(dio(), dio()->get(withSegments(Endpoints::queryStudioAgent, {agentId})),
                                &recordOf<StudioAgent>);
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTriggers(qint64 agentId, QString triggers) {
    return putAgent(*this, Endpoints::updateStudioAgentTriggers, {agentId},
                    framework::Json{{"triggers", framework::toStdString(triggers)}});
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTemplate(qint64 agentId, qint64 templateId) {
    return putAgent(*this, Endpoints::updateStudioAgentTemplate, {agentId, templateId});
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentInterval(qint64 agentId, qint64 interval) {
    return putAgent(*this, Endpoints::updateStudioAgentInterval, {agentId, interval});
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentTask(qint64 agentId, int task) {
    return putAgent(*this, Endpoints::updateStudioAgentTask, {agentId, task});
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentSubscribe(qint64 agentId, int subscribe) {
    return putAgent(*this, Endpoints::updateStudioAgentSubscribe, {agentId, subscribe});
}

QCoro::Task<StudioAgent> AgentApi::reviewStudioAgent(qint64 agentId, int review) {
    return putAgent(*this, Endpoints::reviewStudioAgent, {agentId, review});
}

QCoro::Task<StudioAgent> AgentApi::updateStudioAgentStatus(qint64 agentId, int status) {
    return putAgent(*this, Endpoints::updateStudioAgentStatus, {agentId, status});
}

}  // namespace qd::models
