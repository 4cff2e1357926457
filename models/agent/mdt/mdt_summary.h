#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The summary of a multidisciplinary consultation.
struct MdtSummary {
    std::optional<QString> diagnosis;
    std::optional<QString> diagnosisDiff;
    std::optional<QString> suggestions;
    std::optional<QString> checkAdvice;
    std::optional<QString> riskMonitor;

    static const framework::RecordSchema<MdtSummary>& schema();
    static MdtSummary fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // One labelled line per present field.
    QString content() const;
};

}  // namespace qd::models
