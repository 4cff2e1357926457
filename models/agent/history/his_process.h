#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One change in the course of the illness.
struct HisProcessItem {
    QString datetime;
    QString content;
    std::optional<QString> location;

    static const framework::RecordSchema<HisProcessItem>& schema();
    static HisProcessItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Key changes in the course of the illness ("HIS_PROCESS").
struct HisProcess final : AgentSchema {
    QList<HisProcessItem> items;

    static const framework::RecordSchema<HisProcess>& schema();
    static HisProcess fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisProcess"; }
};

}  // namespace qd::models
