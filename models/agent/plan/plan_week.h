#pragma once

#include "framework/core/record.h"
#include "models/agent/plan/plan_item.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One week of a plan.
struct PlanWeek {
    std::optional<int> weekIndex;
    std::optional<QString> weekLabel;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> weekTheme;
    std::optional<QList<PlanItem>> items;

    static const framework::RecordSchema<PlanWeek>& schema();
    static PlanWeek fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // "items", or an empty list.
    QList<PlanItem> planItems() const { return items.value_or(QList<PlanItem>()); }
};

}  // namespace qd::models
