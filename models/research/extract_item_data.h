#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One entry of a chat timeline: when it happened and what to show beside the date. Either may be
// missing; the timeline shows "/" for the date and "无" for the text then.
struct ExtractItemData {
    std::optional<qint64> time;  // milliseconds since the epoch
    std::optional<QString> text;

    // The local date, "yyyy-MM-dd"; "/" for a missing time or one below 1.
    QString dateTimeStr() const;

    static const framework::RecordSchema<ExtractItemData>& schema();
    friend bool operator==(const ExtractItemData&, const ExtractItemData&) = default;
};

}  // namespace qd::models
