#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/record/record_generate_result.h"

#include <QList>
#include <QString>

namespace qd::models {

// Generated record parts ("RECORDS").
struct RecordGenerateResults final : AgentSchema {
    QList<RecordGenerateResult> results;

    static const framework::RecordSchema<RecordGenerateResults>& schema();
    static RecordGenerateResults fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RecordGenerateResults"; }
};

}  // namespace qd::models
