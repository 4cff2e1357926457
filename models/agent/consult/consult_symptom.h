#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Symptoms and functional impairment ("CONSULT_SYMPTOM").
struct ConsultSymptom final : AgentSchema {
    std::optional<QString> mentalStatusExam;
    QList<QString> symptoms;
    std::optional<QString> timeAndSeverity;
    std::optional<QString> functionalImpact;
    QList<QString> diagnosis;

    static const framework::RecordSchema<ConsultSymptom>& schema();
    static ConsultSymptom fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ConsultSymptom"; }
};

}  // namespace qd::models
