#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Statistics of a plan.
struct PlanStats {
    std::optional<int> totalAssessments;
    std::optional<int> totalInterventions;
    std::optional<int> fromLibraryCount;
    std::optional<int> aiGeneratedCount;
    std::optional<int> totalMinutes;

    static const framework::RecordSchema<PlanStats>& schema();
    static PlanStats fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // The total time: "45 分钟", "2 小时", "2 小时 15 分钟".
    QString totalHoursLabel() const;
};

}  // namespace qd::models
