#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

namespace qd::models {

// The goal of an agent plan.
struct AgentGoal {
    QString name;
    QString description;

    static const framework::RecordSchema<AgentGoal>& schema();
    static AgentGoal fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
