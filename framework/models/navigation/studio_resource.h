#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// A resource of an agent in the agent studio.
struct StudioResource {
    qint64 id = 0;
    qint64 agentId = 0;
    qint64 jsonId = 0;
    int flowType = 0;
    int contentType = 0;
    int modeType = 2;
    QString text;
    QString intro;
    QString img;
    int status = 0;
    int stars = 5;
    int minutes = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    // Not part of JSON: the user added it from a recommendation message.
    bool added = false;

    static const RecordSchema<StudioResource>& schema();
};

}  // namespace qd::framework
