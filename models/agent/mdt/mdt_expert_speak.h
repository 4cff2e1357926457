#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// An expert's statement in a consultation ("SPEAK").
struct MdtExpertSpeak final : AgentSchema {
    QString expertName;
    QList<QString> corePoints;
    QList<QString> suggestions;
    QList<QString> tags;

    static const framework::RecordSchema<MdtExpertSpeak>& schema();
    static MdtExpertSpeak fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MdtExpertSpeak"; }
};

}  // namespace qd::models
