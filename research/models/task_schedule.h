#pragma once

#include "framework/core/record.h"
#include "models/research/user_subject.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::research {

// The execution rule a schedule carries as JSON text in `ruleConfig`.
struct TaskRuleConfig {
    qint64 timeType = 1;  // 1 a random window, any other value fixed times
    qint64 executeType = 1;  // 1 once, 2 repeating
    qint64 aliveTime = 0;  // ms a pushed task stays valid; 0 without limit
    qint64 total = 1;      // pushes in 24 hours
    QList<qint64> staticTimes;  // ms after local midnight

    static const framework::RecordSchema<TaskRuleConfig>& schema();

    // The rule of a schedule's JSON text; none when the text is not JSON, not an object, or holds
    // a value of the wrong kind (callers then fall back to a single run without time limit).
    static std::optional<TaskRuleConfig> fromText(const QString& ruleText);
};

// When the tasks of one flow node are pushed to a group's subjects.
struct TaskSchedule {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 projectId = 0;
    qint64 groupId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 nodeId = 0;
    QString ruleConfig;  // TaskRuleConfig as JSON text
    qint64 type = 0;     // start mode; 3 a plan per subject counted from enrolment
    qint64 productLine = 0;
    qint64 status = 0;  // 0 not started, 1 running, 2 ended, 3 disabled
    qint64 timeType = 1;
    qint64 executeType = 1;
    qint64 activeStartTime = 0;  // ms after local midnight
    qint64 activeEndTime = 0;
    qint64 intervalTime = 0;
    qint64 planStartDay = 0;
    qint64 planEndDay = 0;
    qint64 total = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 pushEnable = 0;  // 1 on
    qint64 resetTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    qint64 resetIntervalTime = 1;
    qint64 resetIntervalUnit = 1;  // 0 ms, 1 day, 2 month, 3 year
    std::optional<models::UserSubject> userSubject;
    bool valid = true;

    static const framework::RecordSchema<TaskSchedule>& schema();

    // "yyyy-MM-dd HH:mm" in local time.
    QString updateTimeStr() const;
    std::optional<TaskRuleConfig> rule() const { return TaskRuleConfig::fromText(ruleConfig); }
};

// The schedules of one flow node: the task's and, when configured, its push message's.
struct TaskScheduleQueryRes {
    std::optional<TaskSchedule> taskConfig;
    std::optional<TaskSchedule> pushConfig;

    static const framework::RecordSchema<TaskScheduleQueryRes>& schema();
};

}  // namespace qd::research
