#pragma once

#include "tessary/core/agent/models/agent.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/skills/skill_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

// What a scenario package brings besides its document: its own agents (by id) and skills (one per
// name, by name), and the problems met reading them, agents' first.
struct ScenarioPackage {
    QList<AgenticAgent> localAgents;
    QList<SkillInfo> localSkills;
    QStringList warnings;

    QStringList localSkillIds() const;
    QStringList localAgentIds() const;
};

// Loads a scenario's package-local agents ("agents/", ".json" and ".md" files) and skills
// ("skills/", files named exactly SKILL.md) from the folder of its document. Problems become
// warnings, never errors; bench launchers refuse a package that has any.
class ScenarioPackageResolver {
public:
    static constexpr qint64 kMaxSkillFileBytes = 4 * 1024 * 1024;

    // An empty package for a scenario that lives in no folder ("message://..." and the like).
    static QCoro::Task<ScenarioPackage> load(AgenticScenario scenario);
    static ScenarioPackage loadNow(const AgenticScenario& scenario);
};

}  // namespace qd::tessary
