#pragma once

#include "framework/core/json.h"
#include "framework/core/ordered_map.h"
#include "tessary/core/permission/permission_ruleset.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct AgentComponent;

// Where an agent may be used: primary and all agents run the main conversation, subagents are
// offered to the task tool, inline agents are reached only by explicit id.
enum class AgentMode { primary, subagent, inline_, all };

// "AgentMode.primary", ...
QString agentModeText(AgentMode mode);
// "primary", "subagent", "inline" or "all"; anything else (case counts) is `all`.
AgentMode agentModeFromName(const QString& name);

// An agent definition: a named configuration of the model. Registries, merges and references key
// agents by `id`, and two agents are equal when their ids are.
struct AgenticAgent {
    QString id;
    QString name;
    QString description;
    QStringList tools;
    QString model = QStringLiteral("sonnet");
    // RGB hex text, with or without a leading "#".
    std::optional<QString> color;
    QString systemPrompt;
    std::optional<qint64> maxTokens;
    std::optional<double> temperature;
    AgentMode mode = AgentMode::all;
    bool hidden = false;
    bool builtIn = false;
    std::optional<qint64> steps;
    std::optional<double> topP;
    framework::Json options = framework::Json::object();
    // Rules of its own; they can only narrow the sandbox's rules (agent_permission.h).
    std::optional<PermissionRuleset> permission;
    QStringList keywords;
    std::optional<AgenticScenarioOutputContract> outputContract;
    // Named subsets of `tools`.
    framework::OrderedMap<QString, QStringList> capabilityProfiles;

    // A plug-in's agent: its name is both id and display name.
    static AgenticAgent fromComponent(const AgentComponent& component);

    bool isPrimary() const { return (mode == AgentMode::primary || mode == AgentMode::all) && !hidden; }

    bool operator==(const AgenticAgent& other) const { return id == other.id; }
    // "AgenticAgent(id: a, name: A, model: sonnet, tools: 3)"
    QString toString() const;
};

}  // namespace qd::tessary
