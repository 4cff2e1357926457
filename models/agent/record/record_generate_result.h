#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// One generated record part ("RECORD").
struct RecordGenerateResult final : AgentSchema {
    QString title;
    QString content;
    QList<QString> references;

    static const framework::RecordSchema<RecordGenerateResult>& schema();
    static RecordGenerateResult fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "RecordGenerateResult"; }
};

}  // namespace qd::models
