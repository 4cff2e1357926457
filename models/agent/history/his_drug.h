#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One medication.
struct HisDrugItem {
    QString name;
    std::optional<QString> datetime;
    std::optional<QString> amount;
    std::optional<QString> frequency;

    static const framework::RecordSchema<HisDrugItem>& schema();
    static HisDrugItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Medication history ("HIS_DRUG").
struct HisDrug final : AgentSchema {
    QList<HisDrugItem> items;

    static const framework::RecordSchema<HisDrug>& schema();
    static HisDrug fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisDrug"; }
};

}  // namespace qd::models
