#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QStringList>

namespace qd::client {

// One entry of a push schedule's test run. Every key is required; each log line is a text shown
// as Markdown.
struct TaskScheduleLog {
    bool anotherDay = false;  // the entry starts a new day of the run
    QString dateLog;
    QStringList logs;

    static const framework::RecordSchema<TaskScheduleLog>& schema();
};

}  // namespace qd::client
