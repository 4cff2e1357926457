#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One physical therapy.
struct PhysicalTherapy {
    QString name;
    std::optional<QString> params;
    std::optional<QString> frequency;
    std::optional<QString> duration;
    std::optional<QString> instructions;
    std::optional<QString> description;
    std::optional<QString> notes;
    QList<QString> references;

    static const framework::RecordSchema<PhysicalTherapy>& schema();
    static PhysicalTherapy fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Physical therapies ("PHYSICAL").
struct PhysicalTherapies final : AgentSchema {
    QList<PhysicalTherapy> therapies;

    static const framework::RecordSchema<PhysicalTherapies>& schema();
    static PhysicalTherapies fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PhysicalTherapies"; }

    bool isNotEmpty() const { return !therapies.isEmpty(); }
    // The width of one item card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
