#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// An insight text ("DATA_INSIGHT").
struct DataInsight final : AgentSchema {
    QString content;

    static const framework::RecordSchema<DataInsight>& schema();
    static DataInsight fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "DataInsight"; }
};

}  // namespace qd::models
