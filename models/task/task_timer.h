#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::models {

// A scheduled timer of the backend (a cron expression) that an agent can be bound to.
struct TaskTimer {
    qint64 id = 0;
    QString name;
    QString cron;
    QString description;
    qint64 status = 0;
    qint64 productLine = 0;
    qint64 type = 0;
    qint64 lastExecuteTime = 0;
    qint64 nextExecuteTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static const framework::RecordSchema<TaskTimer>& schema();
};

// An event trigger of the backend; an agent stores the keys of the triggers it is bound to.
struct TaskTrigger {
    qint64 id = 0;
    QString name;
    QString description;
    QString key;
    qint64 status = 0;
    qint64 productLine = 0;
    qint64 intervalTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    bool selected = false;  // ticked on the studio bench; not part of the JSON

    static const framework::RecordSchema<TaskTrigger>& schema();
};

}  // namespace qd::models
