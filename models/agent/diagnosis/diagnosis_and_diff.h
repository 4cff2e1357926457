#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One diagnosis.
struct DiagnosisDetail {
    QString name;
    std::optional<QString> description;
    std::optional<QString> code;
    std::optional<QString> icd10Code;

    static const framework::RecordSchema<DiagnosisDetail>& schema();
    static DiagnosisDetail fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Suggested and differential diagnoses ("DIAGNOSIS").
struct DiagnosisAndDiff final : AgentSchema {
    QList<DiagnosisDetail> diagnoses;
    QList<DiagnosisDetail> differentialDiagnoses;

    static const framework::RecordSchema<DiagnosisAndDiff>& schema();
    static DiagnosisAndDiff fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DiagnosisAndDiff"; }

    bool isNotEmpty() const { return !diagnoses.isEmpty() || !differentialDiagnoses.isEmpty(); }
    // The diagnoses as plain text: a heading per non-empty list, then "name: description" lines.
    QString content() const;
};

}  // namespace qd::models
