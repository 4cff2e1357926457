#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The goals of a consultation ("CONSULT_TARGET").
struct ConsultTarget final : AgentSchema {
    std::optional<QString> reason;
    QList<QString> currentIssues;
    QList<QString> specificGoals;
    std::optional<int> wellnessScore;

    static const framework::RecordSchema<ConsultTarget>& schema();
    static ConsultTarget fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ConsultTarget"; }
};

}  // namespace qd::models
