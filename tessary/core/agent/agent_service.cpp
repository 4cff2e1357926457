#include "tessary/core/agent/agent_service.h"

#include "tessary/core/agent/agent_executor.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

AgentService::AgentService(std::shared_ptr<AgentExecutor> executor, std::shared_ptr<AgentRegistry> registry)
    : executor_(std::move(executor)), registry_(std::move(registry)) {}

std::optional<AgenticAgent> AgentService::getAgent(const QString& agentId) const {
    return registry_ ? registry_->getAgent(agentId) : std::nullopt;
}

QCoro::Task<AgentResult> AgentService::executeAgent(AgenticAgent agent, QString prompt) {
    qCInfo(lcTessary).noquote() << "Executing agent: " + agent.name;
    AgentExecutor::Options options;
    options.maxTokens = 2048;
    co_return co_await executor_->execute(std::move(agent), std::move(prompt), std::move(options));
}

}  // namespace qd::tessary
