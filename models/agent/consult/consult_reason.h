#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Why the client consults ("CONSULT_REASON").
struct ConsultReason final : AgentSchema {
    std::optional<QString> riskFactors;
    std::optional<QString> triggers;
    std::optional<QString> perpetuatingFactors;
    std::optional<QString> protectiveFactors;
    std::optional<QString> presentingIssues;

    static const framework::RecordSchema<ConsultReason>& schema();
    static ConsultReason fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ConsultReason"; }
};

}  // namespace qd::models
