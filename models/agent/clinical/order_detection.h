#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// A doctor's order, the finding on it and its grade ("ORDER_DETECTION").
struct OrderDetection final : AgentSchema {
    QString order;
    QString detection;
    int level = 0;

    static const framework::RecordSchema<OrderDetection>& schema();
    static OrderDetection fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "OrderDetection"; }
};

}  // namespace qd::models
