#include "tessary/core/agent/agent_registry.h"

#include "tessary/core/agent/builtin/builtin_agents.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

AgentRegistry::AgentRegistry() {
    qCInfo(lcTessary) << "Registering built-in agents...";
    const QList<AgenticAgent> builtins = builtinAgents();
    for (const AgenticAgent& agent : builtins) {
        registerAgent(agent);
    }
    qCInfo(lcTessary).noquote() << QStringLiteral("Registered %1 built-in agents").arg(builtins.size());
}

void AgentRegistry::registerAgent(const AgenticAgent& agent) {
    agents_.insert(agent.id, agent);
    qCInfo(lcTessary).noquote() << "Registered agent: " + agent.name + " (" + agent.id + ")";
}

std::optional<AgenticAgent> AgentRegistry::getAgent(const QString& id) const {
    return agents_.value(id);
}

QList<AgenticAgent> AgentRegistry::getAllAgents() const {
    return agents_.values();
}

QList<AgenticAgent> AgentRegistry::getPrimaryAgents() const {
    QList<AgenticAgent> out;
    for (const auto& entry : agents_) {
        if (entry.second.isPrimary()) {
            out.append(entry.second);
        }
    }
    return out;
}

QList<AgenticAgent> AgentRegistry::getSubagents() const {
    QList<AgenticAgent> out;
    for (const auto& entry : agents_) {
        if (entry.second.mode == AgentMode::subagent && !entry.second.hidden) {
            out.append(entry.second);
        }
    }
    return out;
}

}  // namespace qd::tessary
