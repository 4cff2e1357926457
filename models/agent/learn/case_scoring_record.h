#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/learn/tip_record.h"

#include <QList>
#include <QString>

namespace qd::models {

// A scored case analysis ("LEARN_CASE_RECORD").
struct CaseScoringRecord final : AgentSchema {
    QString summary;
    QList<ParentTipRecord> directoryList;

    static const framework::RecordSchema<CaseScoringRecord>& schema();
    static CaseScoringRecord fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "CaseScoringRecord"; }
};

}  // namespace qd::models
