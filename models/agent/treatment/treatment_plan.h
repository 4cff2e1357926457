#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One phase of a treatment plan.
struct TreatmentPhase {
    QString phase;
    std::optional<QString> description;
    std::optional<QString> duration;
    std::optional<QString> notes;
    QList<QString> references;

    static const framework::RecordSchema<TreatmentPhase>& schema();
    static TreatmentPhase fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// The phases of a treatment plan ("TREAT_PLAN").
struct TreatmentPlan final : AgentSchema {
    QList<TreatmentPhase> phases;

    static const framework::RecordSchema<TreatmentPlan>& schema();
    static TreatmentPlan fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "TreatmentPlan"; }

    bool isNotEmpty() const { return !phases.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
