#pragma once

#include "framework/core/ordered_map.h"
#include "tessary/core/agent/models/agent.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// The agents of one sandbox (or of the process) by id, in the order their ids first arrived.
// Starts with the built-in agents.
class AgentRegistry {
public:
    AgentRegistry();

    // Replaces an agent of the same id in its place.
    void registerAgent(const AgenticAgent& agent);
    std::optional<AgenticAgent> getAgent(const QString& id) const;
    QList<AgenticAgent> getAllAgents() const;
    // Mode primary or all, not hidden.
    QList<AgenticAgent> getPrimaryAgents() const;
    // Mode subagent, not hidden: what the task tool offers.
    QList<AgenticAgent> getSubagents() const;

private:
    framework::OrderedMap<QString, AgenticAgent> agents_;
};

}  // namespace qd::tessary
