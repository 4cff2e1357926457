#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/inquiry/inquiry_advice.h"

#include <QList>
#include <QString>

namespace qd::models {

// Basic case information (Markdown) and grouped tips ("INQUIRY_TIPS").
struct InquiryTips final : AgentSchema {
    QString info;
    QList<InquiryAdvice> tips;

    static const framework::RecordSchema<InquiryTips>& schema();
    static InquiryTips fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "InquiryTips"; }
};

}  // namespace qd::models
