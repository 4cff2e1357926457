#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// Basic information on a consulting client ("CONSULT_PROFILE").
struct ConsultProfile final : AgentSchema {
    std::optional<QString> name;
    std::optional<QString> gender;
    std::optional<QString> age;
    std::optional<QString> occupation;
    std::optional<QString> education;
    std::optional<QString> maritalStatus;
    std::optional<QString> culturalBackground;
    std::optional<QString> medication;
    std::optional<QString> treatmentHistory;

    static const framework::RecordSchema<ConsultProfile>& schema();
    static ConsultProfile fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ConsultProfile"; }
};

}  // namespace qd::models
