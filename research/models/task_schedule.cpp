#include "research/models/task_schedule.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/common/time_format.h"

namespace qd::research {

using framework::field;
using framework::Required;

const framework::RecordSchema<TaskRuleConfig>& TaskRuleConfig::schema() {
    using R = TaskRuleConfig;
    static const framework::RecordSchema<R> s{
        field("timeType", &R::timeType),
        field("executeType", &R::executeType),
        field("aliveTime", &R::aliveTime),
        field("total", &R::total),
        field("staticTimes", &R::staticTimes),
    };
    return s;
}

std::optional<TaskRuleConfig> TaskRuleConfig::fromText(const QString& ruleText) {
    const framework::Json json = framework::parseJson(ruleText.toStdString());
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        return framework::fromJson<TaskRuleConfig>(json);
    } catch (const framework::JsonError&) {
        return std::nullopt;
    }
}

const framework::RecordSchema<TaskSchedule>& TaskSchedule::schema() {
    using R = TaskSchedule;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("projectId", &R::projectId, Required),
        field("groupId", &R::groupId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("nodeId", &R::nodeId, Required),
        field("ruleConfig", &R::ruleConfig, Required),
        field("type", &R::type, Required),
        field("productLine", &R::productLine, Required),
        field("status", &R::status, Required),
        field("timeType", &R::timeType),
        field("executeType", &R::executeType),
        field("activeStartTime", &R::activeStartTime, Required),
        field("activeEndTime", &R::activeEndTime, Required),
        field("intervalTime", &R::intervalTime, Required),
        field("planStartDay", &R::planStartDay, Required),
        field("planEndDay", &R::planEndDay, Required),
        field("total", &R::total, Required),
        field("startTime", &R::startTime, Required),
        field("endTime", &R::endTime, Required),
        field("pushEnable", &R::pushEnable, Required),
        field("resetTime", &R::resetTime, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
        field("resetIntervalTime", &R::resetIntervalTime),
        field("resetIntervalUnit", &R::resetIntervalUnit),
        field("userSubject", &R::userSubject),
        field("valid", &R::valid),
    };
    return s;
}

QString TaskSchedule::updateTimeStr() const {
    return framework::formatLocalTime(updateTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

const framework::RecordSchema<TaskScheduleQueryRes>& TaskScheduleQueryRes::schema() {
    using R = TaskScheduleQueryRes;
    static const framework::RecordSchema<R> s{
        field("taskConfig", &R::taskConfig),
        field("pushConfig", &R::pushConfig),
    };
    return s;
}

}  // namespace qd::research
