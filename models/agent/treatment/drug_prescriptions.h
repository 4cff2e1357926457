#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One drug prescription.
struct DrugPrescription {
    QString name;
    std::optional<QString> dosage;
    std::optional<QString> frequency;
    std::optional<QString> duration;
    std::optional<QString> route;
    std::optional<QString> instructions;
    QList<QString> sideEffects;
    std::optional<QString> notes;
    QList<QString> references;

    static const framework::RecordSchema<DrugPrescription>& schema();
    static DrugPrescription fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Drug prescriptions ("DRUGS").
struct DrugPrescriptions final : AgentSchema {
    QList<DrugPrescription> prescriptions;

    static const framework::RecordSchema<DrugPrescriptions>& schema();
    static DrugPrescriptions fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DrugPrescriptions"; }

    bool isNotEmpty() const { return !prescriptions.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
