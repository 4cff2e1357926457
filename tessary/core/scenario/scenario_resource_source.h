#pragma once

#include "tessary/core/agent/models/agent.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/skills/skill_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// Which buckets of the resource registry a lookup reads: the system bucket of `language` (none:
// the registry's current language), the account bucket, then the assistant workspace `kivoId`
// names, or the active one when `includeActiveKivo` holds and no id is given.
struct ActiveResourceQuery {
    std::optional<QString> language;
    std::optional<QString> kivoId;
    bool includeActiveKivo = true;
};

// The part of the resource registry that scenario resolution reads. The registry implements it;
// tests use a fake.
class ScenarioResourceSource {
public:
    virtual ~ScenarioResourceSource() = default;
    virtual QList<AgenticAgent> activeAgents(const ActiveResourceQuery& query) const = 0;
    virtual QList<SkillInfo> activeSkills(const ActiveResourceQuery& query) const = 0;
    // The system bucket's scenarios of the current language, the account's, then the active
    // assistant workspace's.
    virtual QList<AgenticScenario> activeScenarios() const { return {}; }
    virtual std::optional<QString> language() const { return std::nullopt; }
    virtual std::optional<QString> activeKivoId() const { return std::nullopt; }
};

}  // namespace qd::tessary
