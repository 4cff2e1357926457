#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The treatment plan of a consultation ("CONSULT_PLAN").
struct ConsultPlan final : AgentSchema {
    std::optional<QString> crisisIntervention;
    std::optional<QString> presentingIssues;
    std::optional<QString> clinicalJudgment;
    std::optional<QString> treatmentGoals;

    static const framework::RecordSchema<ConsultPlan>& schema();
    static ConsultPlan fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ConsultPlan"; }
};

}  // namespace qd::models
