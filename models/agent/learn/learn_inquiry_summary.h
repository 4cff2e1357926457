#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The summary of a practice inquiry ("LEARN_INQUIRY_SUMMARY").
struct LearnInquirySummary final : AgentSchema {
    QString content;

    static const framework::RecordSchema<LearnInquirySummary>& schema();
    static LearnInquirySummary fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LearnInquirySummary"; }
};

}  // namespace qd::models
