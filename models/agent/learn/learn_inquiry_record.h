#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/learn/tip_record.h"

#include <QList>
#include <QString>

namespace qd::models {

// The medical record and assisted diagnosis written during a practice inquiry ("LEARN_INQUIRY_RECORD").
struct LearnInquiryRecord final : AgentSchema {
    QList<TipRecord> recordList;
    QList<TipRecord> diagnosisList;

    static const framework::RecordSchema<LearnInquiryRecord>& schema();
    static LearnInquiryRecord fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "LearnInquiryRecord"; }
};

}  // namespace qd::models
