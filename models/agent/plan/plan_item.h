#pragma once

#include "framework/core/record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One assessment or intervention of a plan week.
struct PlanItem {
    std::optional<QString> itemId;
    std::optional<QString> itemType;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> recommendReason;
    std::optional<int> estimatedMinutes;
    std::optional<QString> difficulty;
    std::optional<QList<QString>> tags;
    std::optional<QString> scheduledDate;
    std::optional<QString> sourceType;
    std::optional<QString> resourceId;
    std::optional<bool> contentReady;

    static const framework::RecordSchema<PlanItem>& schema();
    static PlanItem fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // "scheduledDate" as a date-time (local unless it carries a zone), null when it does not parse.
    std::optional<QDateTime> scheduledDateTime() const;
    // Exact, case-sensitive comparisons of "itemType".
    bool isAssessment() const { return itemType == QLatin1String("ASSESSMENT"); }
    bool isIntervention() const { return itemType == QLatin1String("INTERVENTION"); }
};

}  // namespace qd::models
