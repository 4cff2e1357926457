#pragma once

#include "models/skill/skill_metadata_ref.h"

#include <QList>

namespace qd::framework {
struct NavCategory;
}

namespace qd::models {

// The skill references a subject screen sends with its query for a subject's data records: one
// entry per reference kind, in the order each kind was first met.
struct SkillRefs {
    QList<SkillMetadataRef> refs;

    // Walks every navigation item of every category in order: flow types 3, 4 and 8 select kind 1,
    // 7 kind 16, any other kind 0; the item's json id (-1 without one) is the id.
    static SkillRefs fromCategories(const QList<framework::NavCategory>& categories);

    // Adds `id` under `type` unless it is there already; a new kind goes last.
    void select(int type, qint64 id);

    // The "refs" value of the query: every entry's JSON form, in order.
    framework::Json toJson() const;
};

}  // namespace qd::models
