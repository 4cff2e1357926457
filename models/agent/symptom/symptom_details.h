#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One symptom.
struct SymptomDetail {
    QString name;
    std::optional<QString> severity;
    std::optional<QString> onset;
    std::optional<QString> duration;

    static const framework::RecordSchema<SymptomDetail>& schema();
    static SymptomDetail fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Symptoms ("SYMPTOMS").
struct SymptomDetails final : AgentSchema {
    QList<SymptomDetail> details;

    static const framework::RecordSchema<SymptomDetails>& schema();
    static SymptomDetails fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "SymptomDetails"; }

    bool isNotEmpty() const { return !details.isEmpty(); }
    // The width of one symptom card in a row `width` wide.
    double calculateWidth(double width) const;
};

}  // namespace qd::models
