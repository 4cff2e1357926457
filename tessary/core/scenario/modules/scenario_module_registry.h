#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/modules/scenario_module_binding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

enum class ScenarioModuleWorkflowEditMode { locked, moduleConfigOnly, editable };

QString scenarioModuleWorkflowEditModeText(ScenarioModuleWorkflowEditMode mode);

// What a scenario may change of a bound module.
struct ScenarioModuleEditableScopes {
    bool agents = true;
    bool skills = true;
    bool schemas = true;
    bool ui = false;
    ScenarioModuleWorkflowEditMode workflow = ScenarioModuleWorkflowEditMode::moduleConfigOnly;

    Json toJson() const;
};

// A built-in product module: a ready-made screen set the application knows by id.
struct ScenarioModuleDefinition {
    QString id;
    QString name;
    QString description;
    QString version;
    QString category;
    ScenarioModuleRendererKind rendererKind = ScenarioModuleRendererKind::unknown;
    QStringList lockedFiles;
    ScenarioModuleEditableScopes editableScopes;
    QStringList requiredAgentIds;
    QStringList requiredSkillIds;
    QStringList requiredWorkflowIds;
    QStringList requiredTriggers;
    std::optional<QString> configSchemaPath;
    Json configDefaults = Json::object();
    Json metadata = Json::object();

    Json toJson() const;
};

// The fixed catalogue of the twelve built-in modules, built once per process.
class ScenarioModuleRegistry {
public:
    ScenarioModuleRegistry() = delete;

    static const QList<ScenarioModuleDefinition>& definitions();
    // The definition whose id equals the trimmed argument exactly (letter case counts), or none.
    static const ScenarioModuleDefinition* find(const QString& id);
};

}  // namespace qd::tessary
