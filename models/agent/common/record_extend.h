#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// An extra record section with its own title ("EXTEND_RECORD"); "propName" is carried, not interpreted.
struct RecordExtend final : AgentSchema {
    QString propName;
    QString title;
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;

    static const framework::RecordSchema<RecordExtend>& schema();
    static RecordExtend fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RecordExtend"; }
};

}  // namespace qd::models
