#include "tessary/core/agent/models/agent.h"

#include "tessary/core/agent/models/agent_component.h"

#include <array>

namespace qd::tessary {

namespace {

constexpr std::array<std::pair<AgentMode, const char*>, 4> kModeNames = {{
    {AgentMode::primary, "primary"},
    {AgentMode::subagent, "subagent"},
    {AgentMode::inline_, "inline"},
    {AgentMode::all, "all"},
}};

}  // namespace

QString agentModeText(AgentMode mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) {
            return QStringLiteral("AgentMode.") + QLatin1String(name);
        }
    }
    return {};
}

AgentMode agentModeFromName(const QString& name) {
    for (const auto& [value, text] : kModeNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return AgentMode::all;
}

AgenticAgent AgenticAgent::fromComponent(const AgentComponent& component) {
    AgenticAgent agent;
    agent.id = component.name;
    agent.name = component.name;
    agent.description = component.description;
    agent.tools = component.tools;
    agent.model = component.model;
    agent.color = component.color;
    agent.systemPrompt = component.prompt;
    agent.keywords = component.keywords;
    agent.outputContract = component.output;
    agent.capabilityProfiles = component.capabilityProfiles;
    agent.mode = agentModeFromName(component.mode.toLower());
    return agent;
}

QString AgenticAgent::toString() const {
    return QStringLiteral("AgenticAgent(id: %1, name: %2, model: %3, tools: %4)")
        .arg(id, name, model)
        .arg(tools.size());
}

}  // namespace qd::tessary
