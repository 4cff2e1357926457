#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// Inquiry advice: a direction and its advice items ("INQUIRY_ADVICE"); also the tips of `InquiryTips`.
struct InquiryAdvice final : AgentSchema {
    QString direction;
    QList<QString> advices;

    static const framework::RecordSchema<InquiryAdvice>& schema();
    static InquiryAdvice fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "InquiryAdvice"; }
};

}  // namespace qd::models
