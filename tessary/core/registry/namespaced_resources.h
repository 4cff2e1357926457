#pragma once

#include "tessary/core/agent/models/agent.h"
#include "tessary/core/plugin/models/plugin.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/skills/skill_info.h"

#include <QList>

namespace qd::tessary {

// Where a skill of the registry came from; the skill panels show it.
enum class SkillSourceType { system, kivoCommitted, kivoDraft, account };

struct TaggedSkillInfo {
    SkillInfo skill;
    SkillSourceType sourceType = SkillSourceType::system;
};

// The content of one registry namespace. Built once by a load and never changed afterwards.
struct NamespacedResources {
    QList<AgenticPlugin> plugins;
    // The plug-ins' agents first, then the standalone ones.
    QList<AgenticAgent> agents;
    QList<AgenticScenario> scenarios;
    QList<TaggedSkillInfo> taggedSkills;

    QList<SkillInfo> skills() const {
        QList<SkillInfo> out;
        out.reserve(taggedSkills.size());
        for (const TaggedSkillInfo& tagged : taggedSkills) {
            out.append(tagged.skill);
        }
        return out;
    }
};

}  // namespace qd::tessary
