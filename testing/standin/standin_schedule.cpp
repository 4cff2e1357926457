#include "testing/standin/standin_schedule.h"

#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/core/json_parse.h"
#include "models/research/user_subject.h"
#include "research/models/task_schedule.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_data.h"
#include "testing/standin/standin_research_access.h"
#include "testing/standin/standin_settings.h"

#include <QDateTime>

#include <algorithm>

namespace qd::test {

using framework::Endpoints;
using framework::Json;
using framework::ResearchEndpoints;
using namespace catalogue;
using namespace research_access;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kMinuteMs = 60'000;

// The backend's time (the settings' clock, so that tests move it).
qint64 nowOf(const StandInBackend& backend) {
    const framework::Clock* clock = backend.settings().clock;
    return clock != nullptr ? clock->nowMs() : QDateTime::currentMSecsSinceEpoch();
}

bool isTopLevel(const Json& plan) {
    return !at(plan, "parentId").is_number() || integerOf(plan, "parentId") == -1;
}

std::optional<std::size_t> planIndex(const Json& plans, qint64 id) {
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (integerOf(plans[i], "id") == id) {
            return i;
        }
    }
    return std::nullopt;
}

// The project of a group; 404 for an unknown group.
qint64 projectOfGroup(const StandInBackend& backend, qint64 groupId) {
    for (const Json& group : listAt(researchOf(backend), "groups")) {
        if (integerOf(group, "id") == groupId) {
            return integerOf(group, "projectId");
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("分组不存在"));
}

// Status changes, test runs and dispatches: members of the group's project and administrators (plan
// writes also need the right to change groups).
void requireGroupWrite(const StandInBackend& backend, const StandInAccount& caller, qint64 groupId) {
    requireProjectWrite(backend, caller, projectOfGroup(backend, groupId));
}

Json subjectsOfGroup(const Json& subjects, qint64 groupId) {
    Json list = Json::array();
    for (const Json& subject : subjects) {
        if (integerOf(subject, "groupId") == groupId && at(subject, "record").is_object()) {
            list.push_back(subject["record"]);
        }
    }
    return list;
}

Json copyFor(const Json& parent, const Json& subject, qint64 id) {
    Json copy = parent;
    copy["id"] = id;
    copy["parentId"] = parent["id"];
    copy["userId"] = subject["userId"];
    copy["userSubject"] = subject;
    copy["status"] = 0;
    copy["createTime"] = subject["baseTime"];
    copy["resetTime"] = 0;
    return copy;
}

// Adds the copies `plans[index]` lacks, one per subject of its group.
void addCopies(Json& plans, std::size_t index, const Json& subjects) {
    const Json parent = plans[index];
    if (integerOf(parent, "type") != 3 || !isTopLevel(parent)) {
        return;
    }
    for (const Json& subject : subjectsOfGroup(subjects, integerOf(parent, "groupId"))) {
        const bool present = std::any_of(plans.begin(), plans.end(), [&](const Json& plan) {
            return !isTopLevel(plan) && integerOf(plan, "parentId") == integerOf(parent, "id") &&
                   integerOf(plan, "userId") == integerOf(subject, "userId");
        });
        if (!present) {
            plans.push_back(copyFor(parent, subject, nextId(plans, 905)));
        }
    }
}

// The rule fields of a group plan that its subjects' copies follow.
void syncCopies(Json& plans, const Json& parent) {
    static const char* const kShared[] = {
        "ruleConfig",        "timeType",     "executeType", "activeStartTime",
        "activeEndTime",     "intervalTime", "total",       "pushEnable",
        "endTime",           "planStartDay", "planEndDay",  "resetIntervalTime",
        "resetIntervalUnit", "updateTime"};
    for (Json& plan : plans) {
        if (!isTopLevel(plan) && integerOf(plan, "parentId") == integerOf(parent, "id")) {
            for (const char* key : kShared) {
                plan[key] = parent[key];
            }
        }
    }
}

// --- Pages and single plans ----------------------------------------------------------------------

Json schedulePage(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const qint64 groupId = integerOf(query, "groupId");
    const QList<qint64> groups = pageGroups(backend, backend.sessionOf(request), Json{{"groupId", groupId}});
    const qint64 parentId = at(query, "parentId").is_number() ? integerOf(query, "parentId") : -1;
    Json list = Json::array();
    for (const Json& plan : listAt(researchOf(backend), "schedules")) {
        const qint64 planParent = isTopLevel(plan) ? -1 : integerOf(plan, "parentId");
        if (groups.contains(integerOf(plan, "groupId")) && integerOf(plan, "groupId") == groupId &&
            planParent == parentId && integerOf(plan, "navType") == integerOf(query, "navType")) {
            list.push_back(plan);
        }
    }
    return pageOf(list, integerOf(query, "current"), integerOf(query, "size"));
}

// The plan of (group, flow, node), when the caller may see the group's project.
Json nodePlan(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 groupId = integerOf(query, "groupId");
    if (!pageGroups(backend, caller, Json{{"groupId", groupId}}).contains(groupId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权访问该分组"));
    }
    for (const Json& plan : listAt(researchOf(backend), "schedules")) {
        if (integerOf(plan, "groupId") == groupId &&
            integerOf(plan, "jsonId") == integerOf(query, "jsonId") &&
            integerOf(plan, "nodeId") == integerOf(query, "nodeId") && isTopLevel(plan)) {
            return Json{{"taskConfig", plan}, {"pushConfig", nullptr}};
        }
    }
    return nullptr;  // no plan yet
}

Json planById(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 id = pathArgs(request, Endpoints::getTaskSchedule).last();
    for (const Json& plan : listAt(researchOf(backend), "schedules")) {
        if (integerOf(plan, "id") == id) {
            visibleProject(backend, caller, integerOf(plan, "projectId"));
            return plan;
        }
    }
    return nullptr;
}

// --- Writes ----------------------------------------------------------------------------------------

// The editors send the day numbers and the cycle as typed (text, empty when left blank) and the push
// switch as true or false; the backend reads them as numbers.
void readTypedNumbers(Json& form) {
    for (const char* key : {"planStartDay", "planEndDay", "resetIntervalTime"}) {
        if (!at(form, key).is_string()) {
            continue;
        }
        const QString text = framework::toQString(form[key].get<std::string>());
        if (text.isEmpty()) {
            form.erase(key);
            continue;
        }
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok) {
            StandInBackend::refuseRequest(400, QStringLiteral("计划格式错误: ") + QString::fromLatin1(key));
        }
        form[key] = value;
    }
    if (at(form, "pushEnable").is_boolean()) {
        form["pushEnable"] = form["pushEnable"].get<bool>() ? 1 : 0;
    }
}

// A plan from the editor's JSON text, read through the plan record so that a wrong kind is a 400.
Json planFromForm(Json form, Json plan) {
    readTypedNumbers(form);
    for (const auto& [key, value] : form.items()) {
        if (key != "id" && key != "userId" && key != "createTime" && key != "userSubject" &&
            key != "parentId") {
            plan[key] = value;
        }
    }
    try {
        Json read = framework::toJson(framework::fromJson<research::TaskSchedule>(plan));
        read["navType"] = at(plan, "navType").is_number() ? plan["navType"] : Json(11);
        read["parentId"] = at(plan, "parentId").is_number() ? plan["parentId"] : Json(-1);
        return read;
    } catch (const framework::JsonError& error) {
        StandInBackend::refuseRequest(400, QStringLiteral("计划格式错误: ") + error.message());
    }
}

// The plan object of a save: the editor's "taskConfig", or the body itself.
Json planForm(const HttpRequest& request) {
    const Json form = body(request);
    return at(form, "taskConfig").is_object() ? form["taskConfig"] : form;
}

Json createPlan(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json form = planForm(request);
    const qint64 groupId = integerOf(form, "groupId");
    writableGroup(backend, caller, groupId);
    Json plan = planFromForm(form, framework::toJson(research::TaskSchedule{}));
    const qint64 now = nowOf(backend);
    plan["userId"] = caller.user.userId;
    plan["projectId"] = projectOfGroup(backend, groupId);
    plan["createTime"] = now;
    plan["updateTime"] = now;
    plan["status"] = 0;
    qint64 id = 0;
    backend.changeResearch([&](Json& research) {
        Json& plans = research["schedules"];
        id = nextId(plans, 905);
        plan["id"] = id;
        plans.push_back(plan);
        addCopies(plans, plans.size() - 1, listAt(research, "subjects"));
    });
    return id;
}

Json updatePlan(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json form = planForm(request);
    const qint64 id = integerOf(form, "id");
    const Json plans = listAt(researchOf(backend), "schedules");
    const std::optional<std::size_t> index = planIndex(plans, id);
    if (!index) {
        StandInBackend::refuseRequest(404, QStringLiteral("计划不存在"));
    }
    writableGroup(backend, caller, integerOf(plans[*index], "groupId"));
    Json plan = planFromForm(form, plans[*index]);
    // A plan stays with its group, node, parent and subject.
    for (const char* key : {"groupId", "projectId", "jsonId", "nodeId", "parentId", "userId", "status"}) {
        plan[key] = plans[*index][key];
    }
    if (at(plans[*index], "userSubject").is_object()) {
        plan["userSubject"] = plans[*index]["userSubject"];
    }
    plan["updateTime"] = nowOf(backend);
    backend.changeResearch([&](Json& research) {
        Json& stored = research["schedules"];
        stored[*index] = plan;
        if (isTopLevel(plan)) {
            syncCopies(stored, plan);
            addCopies(stored, *index, listAt(research, "subjects"));
        }
    });
    return id;
}

std::size_t writablePlan(StandInBackend& backend, const HttpRequest& request,
                         const framework::Endpoint& endpoint) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 id = pathArgs(request, endpoint).first();
    const Json plans = listAt(researchOf(backend), "schedules");
    const std::optional<std::size_t> index = planIndex(plans, id);
    if (!index) {
        StandInBackend::refuseRequest(404, QStringLiteral("计划不存在"));
    }
    requireGroupWrite(backend, caller, integerOf(plans[*index], "groupId"));
    return *index;
}

Json scheduleStatus(StandInBackend& backend, const HttpRequest& request) {
    const qint64 status = integerOf(body(request), "status");
    if (status < 0 || status > 3) {
        StandInBackend::refuseRequest(400, QStringLiteral("状态无效"));
    }
    const std::size_t index = writablePlan(backend, request, ResearchEndpoints::taskScheduleStatusChange);
    const qint64 now = nowOf(backend);
    backend.changeResearch([&](Json& research) {
        Json& plans = research["schedules"];
        const qint64 id = integerOf(plans[index], "id");
        const bool group = isTopLevel(plans[index]);
        for (Json& plan : plans) {
            // Starting or restarting a group plan starts or restarts its subjects' copies.
            if (integerOf(plan, "id") == id ||
                (group && !isTopLevel(plan) && integerOf(plan, "parentId") == id)) {
                plan["status"] = status;
                if (status == 0) {
                    plan["resetTime"] = now;
                }
            }
        }
    });
    return true;
}

// --- Test runs -------------------------------------------------------------------------------------

QString nodeName(const StandInBackend& backend, const Json& plan) {
    const Json tree = at(at(researchOf(backend), "navigation"), std::to_string(integerOf(plan, "jsonId")));
    for (const Json& category : tree.is_array() ? tree : Json::array()) {
        if (integerOf(category, "nodeId") == integerOf(plan, "nodeId")) {
            return framework::toQString(category["text"].get<std::string>());
        }
    }
    return QStringLiteral("节点 ") + QString::number(integerOf(plan, "nodeId"));
}

QString clock(qint64 msOfDay) {
    return QTime::fromMSecsSinceStartOfDay(int(((msOfDay % kDayMs) + kDayMs) % kDayMs))
        .toString(QStringLiteral("HH:mm"));
}

// A reproducible spread inside a window.
qint64 spread(qint64 seed, qint64 width) {
    if (width <= 0) {
        return 0;
    }
    quint64 x = quint64(seed) * 6364136223846793005ULL + 1442695040888963407ULL;
    x ^= x >> 29;
    return qint64(x % quint64(width / kMinuteMs + 1)) * kMinuteMs;
}

// The push moments of one day of a plan, in milliseconds of day.
QList<qint64> pushMoments(const Json& plan, const research::TaskRuleConfig& rule, int day) {
    const qint64 start = integerOf(plan, "activeStartTime");
    const qint64 end = integerOf(plan, "activeEndTime");
    QList<qint64> moments;
    if (integerOf(plan, "timeType") != 1) {
        for (const qint64 t : rule.staticTimes) {
            moments << t;
        }
        if (moments.isEmpty()) {
            moments << start + kMinuteMs;  // one fixed time kept as a two-minute window
        }
        return moments;
    }
    const qint64 count = std::max<qint64>(1, integerOf(plan, "total"));
    const qint64 interval = integerOf(plan, "intervalTime");
    const qint64 slot = interval > 0 ? interval : std::max<qint64>(kMinuteMs, (end - start) / count);
    for (qint64 k = 0; k < count; ++k) {
        const qint64 from = start + k * slot;
        if (from >= end) {
            break;
        }
        const qint64 width = std::min(slot, end - from) - kMinuteMs;
        moments << from + spread(integerOf(plan, "id") * 1000 + day * 10 + k, width);
    }
    return moments;
}

Json scheduleTest(StandInBackend& backend, const HttpRequest& request) {
    const std::size_t index = writablePlan(backend, request, ResearchEndpoints::runTaskScheduleTest);
    const Json plan = researchOf(backend)["schedules"][index];
    const research::TaskRuleConfig rule =
        research::TaskRuleConfig::fromText(framework::toQString(at(plan, "ruleConfig").is_string()
                                                                    ? plan["ruleConfig"].get<std::string>()
                                                                    : std::string()))
            .value_or(research::TaskRuleConfig{});
    const QString node = nodeName(backend, plan);
    QString audience;
    if (at(plan, "userSubject").is_object()) {
        audience =
            QStringLiteral("被试 ") + framework::toQString(plan["userSubject"].value("name", std::string()));
    } else {
        const qint64 count = qint64(
            subjectsOfGroup(listAt(researchOf(backend), "subjects"), integerOf(plan, "groupId")).size());
        audience = QString::number(count) + QStringLiteral(" 名被试");
    }
    const QString validity = rule.aliveTime > 0 && rule.executeType != 2
                                 ? QStringLiteral("有效期 ") + QString::number(rule.aliveTime / kMinuteMs) +
                                       QStringLiteral(" 分钟")
                                 : QStringLiteral("长期有效");
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowOf(backend)).date();
    Json logs = Json::array();
    for (int day = 0; day < 3; ++day) {
        const QDate date = today.addDays(day);
        const qint64 dayStart = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
        QStringList lines;
        if (dayStart + kDayMs <= integerOf(plan, "startTime") || dayStart > integerOf(plan, "endTime")) {
            lines << QStringLiteral("不在下发日期区间内，今日不下发");
        } else if (rule.executeType == 2) {
            if (day == 0) {
                const QList<qint64> moments = pushMoments(plan, rule, day);
                lines << QStringLiteral("**%1** 下发常驻任务《%2》给 %3，不会过期")
                             .arg(clock(moments.first()), node, audience);
            } else {
                lines << QStringLiteral("循环任务仅下发一次，今日无新任务");
            }
        } else {
            for (const qint64 moment : pushMoments(plan, rule, day)) {
                lines << QStringLiteral("**%1** 下发《%2》给 %3，%4")
                             .arg(clock(moment), node, audience, validity);
            }
        }
        if (integerOf(plan, "pushEnable") == 1 && !lines.isEmpty() && lines.first().startsWith(u'*')) {
            lines << QStringLiteral("同时发送通知栏推送");
        }
        Json texts = Json::array();
        for (const QString& line : lines) {
            texts.push_back(framework::toStdString(line));
        }
        logs.push_back(Json{{"anotherDay", day > 0},
                            {"dateLog", framework::toStdString(date.toString(QStringLiteral("yyyy-MM-dd")) +
                                                               QStringLiteral("（第 %1 天）").arg(day + 1))},
                            {"logs", texts}});
    }
    return logs;
}

}  // namespace

Json researchSubjectRecord(qint64 userId, qint64 groupId, int index, qint64 now) {
    models::UserSubject subject;
    subject.id = 6001 + index;
    subject.userId = userId;
    subject.groupId = groupId;
    subject.status = index % 9 == 8 ? 0 : 1;
    subject.code = QStringLiteral("R%1").arg(userId);
    subject.baseTime = now - (3 + index * 2) * kDayMs;
    subject.createTime = subject.baseTime;
    subject.updateTime = now - kDayMs;
    // The first three are the clinic patients 801 to 803.
    if (index < 3) {
        subject.clinicalId = 801 + index;
    }
    subject.mainProgress = (index * 37) % 101;
    subject.mainAverage = index % 5;
    subject.subProgress = (index * 53 + 20) % 101;
    subject.subAverage = 1 + index % 4;
    QStringList days;
    for (int day = 0; day < 7; ++day) {
        days << QStringLiteral("\"%1\":%2")
                    .arg(models::UserSubject::dayKey(now - day * kDayMs))
                    .arg((index + day) % 3);
    }
    subject.reportActivity = u'{' + days.join(u',') + u'}';
    return framework::toJson(subject);
}

Json withSubjectCopies(Json plans, const Json& subjects) {
    const std::size_t groupPlans = plans.size();
    for (std::size_t i = 0; i < groupPlans; ++i) {
        addCopies(plans, i, subjects);
    }
    return plans;
}

void installScheduleRoutes(StandInBackend& backend, RestGateway& gateway) {
    const CatalogueRoute routes[] = {
        {"POST", ResearchEndpoints::queryTaskSchedulePage.path(), &schedulePage},
        {"POST", below(ResearchEndpoints::taskScheduleStatusChange), &scheduleStatus},
        {"POST", below(ResearchEndpoints::runTaskScheduleTest), &scheduleTest},
        {"POST", ResearchEndpoints::queryTaskSchedule.path(), &nodePlan},
        {"POST", below(Endpoints::getTaskSchedule), &planById},
        {"POST", ResearchEndpoints::taskScheduleCreate.path(), &createPlan},
        {"POST", ResearchEndpoints::taskScheduleUpdate.path(), &updatePlan},
    };
    installRoutes(backend, gateway, routes);
}

}  // namespace qd::test
