#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>
#include <QString>

namespace qd::models {

// One section of a page layout; a heading is a TITLE component among its components.
struct PageSection {
    QList<PageComponentPtr> components;

    static const framework::RecordSchema<PageSection>& schema();
    static PageSection fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // One component, and that a title.
    bool onlyTitle() const;
};

}  // namespace qd::models
