#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/mdt/mdt_expert_speak.h"

#include <QList>
#include <QString>

namespace qd::models {

// All statements of one consultation ("SPEAKS").
struct MdtExpertSpeaks final : AgentSchema {
    QList<MdtExpertSpeak> speaks;

    static const framework::RecordSchema<MdtExpertSpeaks>& schema();
    static MdtExpertSpeaks fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MdtExpertSpeaks"; }
};

}  // namespace qd::models
