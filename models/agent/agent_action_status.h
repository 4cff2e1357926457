#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

namespace qd::models {

// The outcome of a sub-task.
struct AgentActionStatus {
    QString runningTime;
    QString status;

    static const framework::RecordSchema<AgentActionStatus>& schema();
    static AgentActionStatus fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
