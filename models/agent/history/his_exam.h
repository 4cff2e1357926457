#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// One examination and its result.
struct HisExamItem {
    QString name;
    std::optional<QString> amount;
    std::optional<QString> unit;

    static const framework::RecordSchema<HisExamItem>& schema();
    static HisExamItem fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// Recent examinations ("HIS_EXAM").
struct HisExam final : AgentSchema {
    QList<HisExamItem> items;

    static const framework::RecordSchema<HisExam>& schema();
    static HisExam fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HisExam"; }
};

}  // namespace qd::models
