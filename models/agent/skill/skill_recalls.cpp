#include "models/agent/skill/skill_recalls.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<SkillRecalls>& SkillRecalls::schema() {
    static const RecordSchema<SkillRecalls> s{
        field("skills", &SkillRecalls::skills),
    };
    return s;
}

SkillRecalls SkillRecalls::fromJson(const Json& json) {
    return framework::fromJson<SkillRecalls>(json);
}

Json SkillRecalls::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::models
