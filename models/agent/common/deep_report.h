#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// A report with its references ("REPORT").
struct DeepReport final : AgentSchema {
    QString content;
    QList<QString> references;

    static const framework::RecordSchema<DeepReport>& schema();
    static DeepReport fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DeepReport"; }
};

}  // namespace qd::models
