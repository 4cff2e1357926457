#include "models/agent/skill/skill_metadata.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SkillMetadata>& SkillMetadata::schema() {
    static const RecordSchema<SkillMetadata> s{
        field("id", &SkillMetadata::id, Required),
        field("name", &SkillMetadata::name, Required),
        field("category", &SkillMetadata::category),
        field("summary", &SkillMetadata::summary),
        field("recommendation", &SkillMetadata::recommendation),
        field("datetime", &SkillMetadata::datetime),
    };
    return s;
}

SkillMetadata SkillMetadata::fromJson(const Json& json) {
    return framework::fromJson<SkillMetadata>(json);
}

Json SkillMetadata::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
