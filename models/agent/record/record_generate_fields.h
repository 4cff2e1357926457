#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// Field names for record generation ("FIELDS").
struct RecordGenerateFields final : AgentSchema {
    QList<QString> fields;

    static const framework::RecordSchema<RecordGenerateFields>& schema();
    static RecordGenerateFields fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RecordGenerateFields"; }
};

}  // namespace qd::models
