#pragma once

#include "framework/core/json.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/skills/skill_info.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// What a scenario resolves to before a conversation runs under it.
struct ScenarioResolution {
    AgenticScenario scenario;
    std::optional<AgenticAgent> agent;
    // Sorted by name (UTF-16 code units).
    QList<SkillInfo> skills;
    QList<AgenticAgent> localAgents;
    QList<SkillInfo> localSkills;
    QStringList warnings;
    // Unresolvable references; a launcher refuses to start a scenario with any.
    QStringList errors;
    // The effective scope that was applied.
    SkillScopePolicy skillScope;

    bool isValid() const { return errors.isEmpty(); }

    // The map every tool call of the conversation receives, built anew on each call.
    framework::Json toContextMap() const;
};

}  // namespace qd::tessary
