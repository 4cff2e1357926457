#include "models/studio/studio_records.h"

#include "framework/models/common/time_format.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<StudioAgent>& StudioAgent::schema() {
    using R = StudioAgent;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("projectId", &R::projectId, Required),
        field("templateId", &R::templateId, Required),
        field("name", &R::name, Required),
        field("description", &R::description, Required),
        field("icon", &R::icon),
        field("iconData", &R::iconData, Required),
        field("type", &R::type, Required),
        field("official", &R::official, Required),
        field("status", &R::status, Required),
        field("subscribe", &R::subscribe, Required),
        field("review", &R::review, Required),
        field("timerId", &R::timerId, Required),
        field("triggers", &R::triggers),
        field("intervalTime", &R::intervalTime, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

QString StudioAgent::createTimeStr() const {
    return framework::formatTime(createTime);
}

const framework::RecordSchema<StudioTemplate>& StudioTemplate::schema() {
    using R = StudioTemplate;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("name", &R::name, Required),
        field("description", &R::description, Required),
        field("config", &R::config),
        field("projectId", &R::projectId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("type", &R::type, Required),
        field("key", &R::key, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

QString StudioTemplate::createTimeStr() const {
    return framework::formatTime(createTime);
}

QString StudioTemplate::flowId() const {
    return QString::number(jsonId) + u'_' + QString::number(id);
}

const framework::RecordSchema<StudioDataset>& StudioDataset::schema() {
    using R = StudioDataset;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("userId", &R::userId, Required),
        field("name", &R::name, Required),
        field("description", &R::description, Required),
        field("code", &R::code, Required),
        field("type", &R::type, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
    };
    return s;
}

}  // namespace qd::models
