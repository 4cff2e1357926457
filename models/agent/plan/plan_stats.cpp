#include "models/agent/plan/plan_stats.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<PlanStats>& PlanStats::schema() {
    static const RecordSchema<PlanStats> s{
        field("totalAssessments", &PlanStats::totalAssessments),
        field("totalInterventions", &PlanStats::totalInterventions),
        field("fromLibraryCount", &PlanStats::fromLibraryCount),
        field("aiGeneratedCount", &PlanStats::aiGeneratedCount),
        field("totalMinutes", &PlanStats::totalMinutes),
    };
    return s;
}

PlanStats PlanStats::fromJson(const Json& json) {
    return framework::fromJson<PlanStats>(json);
}

Json PlanStats::toJson() const {
    return schema().write(*this);
}

QString PlanStats::totalHoursLabel() const {
    const int minutes = totalMinutes.value_or(0);
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" 分钟");
    }
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0) {
        return QString::number(hours) + QStringLiteral(" 小时");
    }
    return QString::number(hours) + QStringLiteral(" 小时 ") + QString::number(rest) +
           QStringLiteral(" 分钟");
}

}  // namespace qd::models
