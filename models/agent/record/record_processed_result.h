#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// A processed record text ("PROCESSED").
struct RecordProcessedResult final : AgentSchema {
    bool needProcess = false;
    QString content;

    static const framework::RecordSchema<RecordProcessedResult>& schema();
    static RecordProcessedResult fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RecordProcessedResult"; }
};

}  // namespace qd::models
