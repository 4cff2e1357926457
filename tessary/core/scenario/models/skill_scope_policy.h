#pragma once

#include "framework/core/json.h"

#include <QStringList>

namespace qd::tessary {

using framework::Json;

// Which skills a scenario offers; how a policy selects skills is the resolver's business.
struct SkillScopePolicy {
    QStringList includeIds;
    QStringList includeTags;
    QStringList excludeIds;
    QStringList excludeTags;
    bool includeAllActive = false;

    // A non-map gives the default policy; a non-boolean "includeAllActive" raises JsonError.
    static SkillScopePolicy fromJson(const Json& value);
    bool isDefault() const;
    // The legacy lists of a scenario as a policy (no exclusion tags, not all active).
    static SkillScopePolicy fromLegacy(const QStringList& skillIds, const QStringList& skillTags,
                                       const QStringList& deniedSkillIds);
    // Only the non-empty lists, then "includeAllActive": true when set; a default policy gives {}.
    Json toJson() const;
};

}  // namespace qd::tessary
