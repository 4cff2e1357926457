#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One TMS scheme; the stimulation parameters are free text as written.
struct TmsSolution {
    QString treatmentGoal;
    std::optional<QString> target;
    std::optional<QString> energy;
    std::optional<QString> frequency;
    std::optional<QString> pulseDuration;
    std::optional<QString> pulseInterval;
    std::optional<QString> pulsesPerTreatment;
    std::optional<QString> contraindications;
    QList<QString> references;
    std::optional<QString> schemeDescription;
    std::optional<QString> courseDescription;
    std::optional<QString> scopeDescription;
    std::optional<QString> operatingInstructions;
    std::optional<QString> treatmentPlan;
    std::optional<QString> courseSettings;
    std::optional<QString> treatmentTime;

    static const framework::RecordSchema<TmsSolution>& schema();
    static TmsSolution fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// TMS treatment schemes ("TMS_SOLUTIONS").
struct TmsSolutions final : AgentSchema {
    QList<TmsSolution> solutions;

    static const framework::RecordSchema<TmsSolutions>& schema();
    static TmsSolutions fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TmsSolutions"; }

    bool isNotEmpty() const { return !solutions.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
    // Exactly one scheme: the card shows it without the scrolling row.
    bool onlyOne() const { return solutions.size() == 1; }
};

}  // namespace qd::models
