#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/plan/plan_stats.h"
#include "models/agent/plan/plan_week.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// A multi-week plan for a person ("PLAN_LAYOUT"). Its lists stay null when absent.
struct PlanLayout final : AgentSchema {
    std::optional<QString> planId;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> summary;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<int> totalWeeks;
    std::optional<QList<PlanWeek>> weeks;
    std::optional<PlanStats> stats;

    static const framework::RecordSchema<PlanLayout>& schema();
    static PlanLayout fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PlanLayout"; }

    // "weeks", or an empty list.
    QList<PlanWeek> planWeeks() const { return weeks.value_or(QList<PlanWeek>()); }
    // A plan without weeks is empty, whatever its statistics.
    bool isEmpty() const { return !weeks || weeks->isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    // "startDate" as a date-time, null when it does not parse.
    std::optional<QDateTime> startDateTime() const;
};

}  // namespace qd::models
