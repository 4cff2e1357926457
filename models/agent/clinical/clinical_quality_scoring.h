#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The quality score of one criterion of a clinical record ("CLINICAL_QUALITY_SCORE"); "prop" is carried, not
// interpreted.
struct ClinicalQualityScoring final : AgentSchema {
    int currentScore = 0;
    int criteriaScore = 0;
    QString info;
    QString title;
    QString prop;

    static const framework::RecordSchema<ClinicalQualityScoring>& schema();
    static ClinicalQualityScoring fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ClinicalQualityScoring"; }
};

}  // namespace qd::models
