#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/skill/skill_metadata.h"

#include <QList>
#include <QString>

namespace qd::models {

// Skills an agent recalled, in order ("SKILL_RECALLS").
struct SkillRecalls final : AgentSchema {
    QList<SkillMetadata> skills;

    static const framework::RecordSchema<SkillRecalls>& schema();
    static SkillRecalls fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SkillRecalls"; }

    bool isNotEmpty() const { return !skills.isEmpty(); }
};

}  // namespace qd::models
