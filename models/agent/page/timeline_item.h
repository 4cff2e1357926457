#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One timeline entry; "status" is a code ("success", "warning", "error").
struct TimelineItem {
    std::optional<QString> time;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> status;

    static const framework::RecordSchema<TimelineItem>& schema();
    static TimelineItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
