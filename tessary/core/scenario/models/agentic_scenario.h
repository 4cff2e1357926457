#pragma once

#include "framework/core/errors.h"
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

// A scenario document that cannot be read: no front matter, a JSON document that is no object.
class ScenarioFormatError : public framework::Error {
public:
    using Error::Error;
};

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

    // Reads a decoded document map by the document's value rules; `location` is the document's
    // path, used for the file-name fallbacks. No file access. Raises JsonError for a strict boolean
    // of the wrong type and ScenarioFormatError for a non-finite type or token count.
    static AgenticScenario fromJson(const Json& map, const QString& location);
    // A SCENARIO.md text: YAML front matter, referenced UI and workflow files confined to the
    // document's folder, the trimmed body as content. Plain numbers of the front matter keep their
    // written text ("1.10" stays "1.10"). Raises ScenarioFormatError, framework::YamlError.
    static AgenticScenario fromMarkdown(const QString& path, const QString& text);
    // ".json" (exact case) paths as one JSON object, all others as SCENARIO.md.
    static AgenticScenario fromFile(const QString& path, const QString& text);

    // The folder of the document.
    QString directory() const;
    // "AgenticScenario(id: a, version: 1.0.0, name: A)".
    QString toString() const;

    // The compact written form: run snapshots and content hashes are taken over its exact text.
    Json toJson() const;
};

}  // namespace qd::tessary
