#pragma once

#include "framework/core/record.h"
#include "models/messages/media_messages.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The report of a house-tree-person drawing assessment: the uploaded drawing and the insight,
// feature and report texts, each with its earlier versions.
struct HtpReport {
    UploadStreamData data;
    std::optional<QString> insight;  // the preliminary report
    std::optional<QList<QString>> insightHistory;
    std::optional<QString> feature;
    std::optional<QList<QString>> featureHistory;
    std::optional<QString> report;
    std::optional<QList<QString>> reportHistory;
    std::optional<QString> original;  // kept and written back, never shown

    static const framework::RecordSchema<HtpReport>& schema();
};

}  // namespace qd::models
