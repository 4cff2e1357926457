#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"
#include "models/agent/page/timeline_item.h"

#include <QList>
#include <QString>

namespace qd::models {

// Timeline entries in order.
struct TimelineComponent final : PageComponentBase {
    QList<TimelineItem> items;

    static const framework::RecordSchema<TimelineComponent>& schema();
    static TimelineComponent fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TimelineComponent"; }
    QString schemaName() const override { return QStringLiteral("TIMELINE"); }
};

}  // namespace qd::models
