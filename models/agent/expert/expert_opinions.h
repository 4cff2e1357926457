#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// One expert's opinions.
struct ExpertOpinion {
    QString expertName;
    QList<QString> opinions;

    static const framework::RecordSchema<ExpertOpinion>& schema();
    static ExpertOpinion fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// The opinions of several experts ("EXPERT_OPINION").
struct ExpertOpinions final : AgentSchema {
    QList<ExpertOpinion> expertsAndOpinions;

    static const framework::RecordSchema<ExpertOpinions>& schema();
    static ExpertOpinions fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ExpertOpinions"; }
};

}  // namespace qd::models
