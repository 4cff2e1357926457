#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One expert's part of an MDT report.
struct MdtExpertReport {
    QString expertName;
    std::optional<QString> diagnosis;
    std::optional<QString> diagnosisBasis;
    std::optional<QString> diagnosisDiff;
    std::optional<QString> treatmentSuggestion;

    static const framework::RecordSchema<MdtExpertReport>& schema();
    static MdtExpertReport fromJson(const framework::Json& json);
    framework::Json toJson() const;

    // "专家: " and the name, then one labelled line per present field.
    QString content() const;
};

}  // namespace qd::models
