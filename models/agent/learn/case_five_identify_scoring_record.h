#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/learn/tip_record.h"

#include <QList>
#include <QString>

namespace qd::models {

// A five-step identification analysis: overall score, dimension scores and suggestions
// ("LEARN_CASE_FIVE_IDENTIFY_RECORD").
struct CaseFiveIdentifyScoringRecord final : AgentSchema {
    int score = 0;
    QList<TipRecord> tipRecords;
    QList<TipRecord> recommendRecords;

    static const framework::RecordSchema<CaseFiveIdentifyScoringRecord>& schema();
    static CaseFiveIdentifyScoringRecord fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "CaseFiveIdentifyScoringRecord"; }
};

}  // namespace qd::models
