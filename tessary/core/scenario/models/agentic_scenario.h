#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/scenario_capabilities.h"
#include "tessary/core/scenario/models/scenario_fork_info.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"
#include "tessary/core/scenario/models/skill_scope_policy.h"
#include "tessary/core/scenario/modules/scenario_module_binding.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

// A scenario definition: the agent, skills, tools, model settings, output contract,
// capabilities, UI and workflow of one kind of agent conversation.
struct AgenticScenario {
    QString scenarioId;
    QString scenarioName;
    QString description;
    // Path of the document the scenario was read from.
    QString location;
    // The system prompt.
    QString content;
    QString version = QStringLiteral("0.0.0");
    int scenarioType = 0;
    bool isOfficial = false;
    std::optional<ScenarioForkInfo> fork;
    std::optional<QString> groupId;
    std::optional<QString> agentId;
    std::optional<ScenarioModuleBinding> module;
    SkillScopePolicy skillScope;
    QStringList skillIds;
    QStringList skillTags;
    QStringList deniedSkillIds;
    QStringList tools;
    QStringList deniedTools;
    std::optional<QString> model;
    std::optional<double> temperature;
    std::optional<qint64> maxTokens;
    QStringList requires_;  // "requires" (a C++ keyword)
    QStringList exposes;
    AgenticScenarioOutputContract output;
    ScenarioCapabilities capabilities;
    std::optional<Json> ui;
    std::optional<Json> workflow;
    Json metadata = Json::object();
    // Whether the source named "scenarioType" at all (the reader sets it).
    bool hasExplicitScenarioType = false;

    // The explicit scope when it is not the default, else the legacy lists as a scope.
    SkillScopePolicy effectiveSkillScope() const;

    // The compact written form: run snapshots and content hashes are taken over its exact text.
    Json toJson() const;
};

}  // namespace qd::tessary
