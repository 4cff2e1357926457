#include "models/skill/skill_refs.h"

#include "framework/models/navigation/nav_category.h"

namespace qd::models {

namespace {

int referenceKind(int flowType) {
    switch (flowType) {
        case 3:
        case 4:
        case 8:
            return 1;
        case 7:
            return 16;
        default:
            return 0;
    }
}

}  // namespace

SkillRefs SkillRefs::fromCategories(const QList<framework::NavCategory>& categories) {
    SkillRefs refs;
    for (const framework::NavCategory& category : categories) {
        for (const framework::NavContentNodeData& item : category.list) {
            refs.select(referenceKind(item.flowType()), item.jsonId.value_or(-1));
        }
    }
    return refs;
}

void SkillRefs::select(int type, qint64 id) {
    for (SkillMetadataRef& ref : refs) {
        if (ref.type == type) {
            if (!ref.ids.contains(id)) {
                ref.ids.append(id);
            }
            return;
        }
    }
    refs.append(SkillMetadataRef{type, {id}});
}

framework::Json SkillRefs::toJson() const {
    framework::Json list = framework::Json::array();
    for (const SkillMetadataRef& ref : refs) {
        list.push_back(ref.toJson());
    }
    return list;
}

}  // namespace qd::models
