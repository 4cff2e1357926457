#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One input rule of an AI report node: which of the subject's records the node reads.
struct RuleInputItemData {
    QString tableName;
    std::optional<QString> keywords;
    qint64 maxCount = 0;
    framework::Json recentMinutes;  // the JSON number as sent, whole or real

    static const framework::RecordSchema<RuleInputItemData>& schema();
    friend bool operator==(const RuleInputItemData&, const RuleInputItemData&) = default;
};

}  // namespace qd::models
