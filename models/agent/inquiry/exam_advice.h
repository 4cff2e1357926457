#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The examination strategy: a direction and its advice items ("EXAM_ADVICE").
struct ExamAdvice final : AgentSchema {
    QString direction;
    QList<QString> advices;

    static const framework::RecordSchema<ExamAdvice>& schema();
    static ExamAdvice fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ExamAdvice"; }
};

}  // namespace qd::models
