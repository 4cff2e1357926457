#pragma once

#include "tessary/core/agent/agent_result.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::tessary {

class AgentExecutor;
class AgentRegistry;
struct AgenticAgent;

// Runs registered agents for background jobs (the memory extraction asks for "summary").
class AgentService {
public:
    AgentService(std::shared_ptr<AgentExecutor> executor, std::shared_ptr<AgentRegistry> registry);

    std::optional<AgenticAgent> getAgent(const QString& agentId) const;
    // The executor's run with at most 2048 output tokens.
    QCoro::Task<AgentResult> executeAgent(AgenticAgent agent, QString prompt);

private:
    std::shared_ptr<AgentExecutor> executor_;
    std::shared_ptr<AgentRegistry> registry_;
};

}  // namespace qd::tessary
