#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One course-of-illness record; every field is free text.
struct OnsetProcess {
    QString description;
    std::optional<QString> duration;
    std::optional<QString> severity;
    std::optional<QString> location;
    std::optional<QString> associatedSymptoms;
    std::optional<QString> aggravatingFactors;
    std::optional<QString> relievingFactors;
    std::optional<QString> previousEpisodes;
    std::optional<QString> familyHistory;
    std::optional<QString> socialHistory;
    std::optional<QString> medicationHistory;
    std::optional<QString> allergies;
    std::optional<QString> riskFactors;
    std::optional<QString> lifestyleFactors;
    std::optional<QString> diagnosticTests;
    std::optional<QString> treatmentHistory;
    std::optional<QString> followUpPlan;
    std::optional<QString> additionalNotes;
    std::optional<QString> onsetDate;
    std::optional<QString> recordDate;

    static const framework::RecordSchema<OnsetProcess>& schema();
    static OnsetProcess fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Course-of-illness records ("ONSET").
struct OnsetProcessDetails final : AgentSchema {
    QList<OnsetProcess> details;

    static const framework::RecordSchema<OnsetProcessDetails>& schema();
    static OnsetProcessDetails fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "OnsetProcessDetails"; }

    bool isNotEmpty() const { return !details.isEmpty(); }
    // The width of one record card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
