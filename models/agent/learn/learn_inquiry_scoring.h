#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The score of a learner's practice inquiry ("LEARN_INQUIRY_SCORE").
struct LearnInquiryScoring final : AgentSchema {
    int score = 0;
    int totalScore = 0;
    QString info;
    QString title;
    QString prop;

    static const framework::RecordSchema<LearnInquiryScoring>& schema();
    static LearnInquiryScoring fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LearnInquiryScoring"; }
};

}  // namespace qd::models
