#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>

namespace qd::models {

// One sub-task of an agent run; the description shows in the process timeline.
struct AgentAction {
    QString name;
    QString description;
    bool canRerun = false;

    static const framework::RecordSchema<AgentAction>& schema();
    static AgentAction fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

}  // namespace qd::models
