#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QtGlobal>

namespace qd::models {

// The items of one reference kind selected for a subject's data-record query: ids in the order
// first selected, without repeats.
struct SkillMetadataRef {
    int type = 0;
    QList<qint64> ids;

    // {"type": …, "ids": […]}.
    framework::Json toJson() const;
};

}  // namespace qd::models
