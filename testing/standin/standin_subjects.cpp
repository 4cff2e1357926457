#include "testing/standin/standin_subjects.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/user_data/user_project.h"
#include "framework/models/user_data/user_task.h"
#include "models/clinical/user_profile.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/user_subject.h"
#include "models/task/task_timer.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/subject_data_generator.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace qd::test {

using framework::Endpoint;
using framework::Endpoints;
using framework::Json;
using framework::ResearchEndpoints;
using namespace catalogue;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kResearcherId = 1001;
constexpr qint64 kProjectId = 61;
constexpr qint64 kFirstSubjectUser = 2001;
constexpr qint64 kFirstSubjectId = 4001;
constexpr int kSubjects = 12;
constexpr qint64 kOtherProjectId = 91;

QString qtext(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
}

Json project(qint64 id, qint64 ownerId, const char* name, const char* description, qint64 now) {
    framework::UserProject project;
    project.id = id;
    project.userId = ownerId;
    project.name = QString::fromUtf8(name);
    project.description = QString::fromUtf8(description);
    project.status = 1;
    project.startTime = now - 30 * kDayMs;
    project.endTime = now + 150 * kDayMs;
    project.createTime = now - 35 * kDayMs;
    project.totalCount = kSubjects;
    project.finishCount = 3;
    project.showHealthy = 1;
    return framework::toJson(project);
}

Json group(qint64 id, qint64 projectId, const char* name, const char* prefix, qint64 now) {
    models::ResearchGroup group;
    group.id = id;
    group.userId = kResearcherId;
    group.name = QString::fromUtf8(name);
    group.description = QStringLiteral("每周随访，共 24 周");
    group.scope = 1;
    group.type = 3;
    group.status = 1;
    group.projectId = projectId;
    group.numPrefix = QString::fromUtf8(prefix);
    group.autoNum = true;
    group.startTime = now - 30 * kDayMs;
    group.endTime = now + 150 * kDayMs;
    group.createTime = now - 30 * kDayMs;
    group.updateTime = now - 30 * kDayMs;
    group.phases = QStringLiteral("0W,4W,12W,24W");
    return framework::toJson(group);
}

const char* const kSubjectNames[kSubjects] = {"王秀英", "李建国", "张丽华", "刘志强", "陈静",   "杨帆",
                                             "赵敏",   "黄磊",   "周婷",   "吴昊",   "徐晓燕", "孙浩然"};

Json subject(int index, qint64 groupId, const char* groupName, const char* prefix, qint64 now) {
    models::UserSubject subject;
    subject.id = kFirstSubjectId + index;
    subject.userId = kFirstSubjectUser + index;
    subject.researchId = kProjectId;
    subject.name = QString::fromUtf8(kSubjectNames[index]);
    subject.gender = index % 2 == 0 ? 2 : 1;
    subject.age = 24 + (index * 7) % 40;
    subject.groupId = groupId;
    subject.status = 1;
    subject.subjectNum = QStringLiteral("%1%2").arg(QString::fromUtf8(prefix)).arg(index + 1, 3, 10, QChar(u'0'));
    subject.phoneNumber = QStringLiteral("1390000%1").arg(2001 + index, 4, 10, QChar(u'0'));
    subject.baseTime = now - (28 - index) * kDayMs;
    subject.createTime = subject.baseTime;
    subject.updateTime = now - kDayMs;
    subject.projectName = QStringLiteral("睡眠与情绪随访研究");
    subject.researchName = subject.projectName;
    subject.groupName = QString::fromUtf8(groupName);
    subject.taskTotal = 3;
    subject.taskProgress = index % 4;
    if (index < 3) {
        subject.clinicalId = 801 + index;
    }
    return framework::toJson(subject);
}

Json tasksOf(qint64 userId, qint64 firstId, qint64 groupId, qint64 now) {
    const char* const names[] = {"睡眠质量问卷", "晨间情绪记录", "呼吸放松练习"};
    Json list = Json::array();
    for (int i = 0; i < 3; ++i) {
        framework::UserTask task;
        task.id = firstId + i;
        task.userId = userId;
        task.groupId = groupId;
        task.title = QString::fromUtf8(names[i]);
        task.description = QStringLiteral("每日任务");
        task.productLine = 1;
        task.type = 1;
        task.status = (userId + i) % 3 == 0 ? 2 : 1;
        task.createTime = now - (3 - i) * kDayMs;
        task.startTime = now - (3 - i) * kDayMs;
        task.endTime = now + kDayMs;
        list.push_back(framework::toJson(task));
    }
    return list;
}

Json collect(qint64 id, qint64 subjectId, const char* name, qint64 stat, qint64 type, qint64 now) {
    models::SubjectCollect collect;
    collect.id = id;
    collect.subjectId = subjectId;
    collect.researchId = kProjectId;
    collect.name = QString::fromUtf8(name);
    collect.url = QStringLiteral("https://files.example.org/prod/%1/%2").arg(subjectId).arg(id);
    collect.stat = stat;
    collect.size = 48'000 + id % 1000;
    collect.type = type;
    collect.createTime = now - (id % 7) * kDayMs;
    collect.updateTime = collect.createTime;
    return framework::toJson(collect);
}

Json clinicPatient(qint64 id, const char* name, int gender, int age, qint64 now) {
    models::UserProfile patient;
    patient.id = id;
    patient.doctorId = kResearcherId;
    patient.name = QString::fromUtf8(name);
    patient.clinicalNum = QStringLiteral("MZ%1").arg(id);
    patient.visitNo = QStringLiteral("V%1").arg(id * 3);
    patient.gender = gender;
    patient.age = age;
    patient.status = 1;
    patient.stars = 3.5;
    patient.bindStatus = 1;
    patient.doctorName = QStringLiteral("林研究员");
    patient.createTime = now - 20 * kDayMs;
    patient.updateTime = now - kDayMs;
    return framework::toJson(patient);
}

Json trigger(qint64 id, const char* name, const char* key, qint64 now) {
    models::TaskTrigger trigger;
    trigger.id = id;
    trigger.name = QString::fromUtf8(name);
    trigger.description = QString::fromUtf8(name);
    trigger.key = QString::fromLatin1(key);
    trigger.status = 1;
    trigger.productLine = 1;
    trigger.intervalTime = 3'600'000;
    trigger.createTime = now - 60 * kDayMs;
    trigger.updateTime = now - 60 * kDayMs;
    return framework::toJson(trigger);
}

Json timer(qint64 id, const char* name, const char* cron, qint64 now) {
    models::TaskTimer timer;
    timer.id = id;
    timer.name = QString::fromUtf8(name);
    timer.cron = QString::fromLatin1(cron);
    timer.description = QString::fromUtf8(name);
    timer.status = 1;
    timer.productLine = 1;
    timer.type = 1;
    timer.lastExecuteTime = now - kDayMs;
    timer.nextExecuteTime = now + kDayMs;
    timer.createTime = now - 60 * kDayMs;
    timer.updateTime = now - 60 * kDayMs;
    return framework::toJson(timer);
}

// Quenby's research: the sample researcher's project, two groups and a dozen subjects with their
// records. Generated records are re-addressed to their subject.
Json quenbyResearch(qint64 now) {
    SubjectDataGenerator generator(20'010, now - 30 * kDayMs, 30);
    Json subjects = Json::array();
    Json collects = Json::array();
    Json mergeTask = Json::object();
    Json mergeDaily = Json::object();
    Json reports = Json::array();
    for (int i = 0; i < kSubjects; ++i) {
        const bool intervention = i % 2 == 0;
        const qint64 groupId = intervention ? 611 : 612;
        subjects.push_back(subject(i, groupId, intervention ? "干预组" : "对照组", intervention ? "GY" : "DZ", now));
        const qint64 userId = kFirstSubjectUser + i;
        Json merged = generator.taskMergeData(2, 3, 3);
        for (const char* list : {"userTaskList", "userQuizList", "userSummaryList"}) {
            for (Json& record : merged[list]) {
                record["userId"] = userId;
                record["groupId"] = groupId;
            }
        }
        mergeTask[std::to_string(userId)] = std::move(merged);
        Json daily = generator.detailMerge(2);
        for (const char* list : {"userQuizList", "userSummaryList", "statRecognizeList"}) {
            for (Json& record : daily[list]) {
                record["userId"] = userId;
            }
        }
        mergeDaily[std::to_string(userId)] = std::move(daily);
        Json report = generator.report();
        report["userId"] = userId;
        reports.push_back(std::move(report));
        const qint64 subjectId = kFirstSubjectId + i;
        if (i < 4) {
            collects.push_back(collect(subjectId * 10 + 1, subjectId, "首次访谈录音.m4a", 312, 1, now));
            collects.push_back(collect(subjectId * 10 + 2, subjectId, "睡眠日记.jpg", 0, 0, now));
        }
    }
    return Json{
        {"projects", Json::array({project(kProjectId, kResearcherId, "睡眠与情绪随访研究",
                                          "失眠伴焦虑人群的 24 周随访", now)})},
        {"groups",
         {{std::to_string(kProjectId),
           Json::array({group(611, kProjectId, "干预组", "GY", now), group(612, kProjectId, "对照组", "DZ", now)})}}},
        {"subjects", subjects},
        {"collects", collects},
        {"mergeTask", mergeTask},
        {"mergeDaily", mergeDaily},
        {"reports", reports},
        {"clinicPatients", Json::array({clinicPatient(801, "王秀英", 2, 24, now), clinicPatient(802, "李建国", 1, 31, now),
                                         clinicPatient(803, "张丽华", 2, 38, now),
                                         clinicPatient(804, "郑伟", 1, 45, now)})},
        {"triggers", Json::array({trigger(1, "完成问卷后", "quiz_finished", now),
                                  trigger(2, "佩戴设备数据上传后", "device_uploaded", now)})},
        {"timers", Json::array({timer(1, "每日早晨提醒", "0 0 8 * * ?", now), timer(2, "每周随访汇总", "0 0 20 ? * SUN", now)})},
    };
}

Json northwindResearch(qint64 now) {
    models::UserSubject other;
    other.id = 4901;
    other.userId = 3001;
    other.researchId = kOtherProjectId;
    other.name = QStringLiteral("外部被试");
    other.groupId = 911;
    other.status = 1;
    other.baseTime = now - 10 * kDayMs;
    Json groups = Json::array({group(911, kOtherProjectId, "观察组", "GC", now)});
    groups[0]["userId"] = 3101;
    return Json{{"projects", Json::array({project(kOtherProjectId, 3101, "外部研究", "", now)})},
                {"groups", {{std::to_string(kOtherProjectId), groups}}},
                {"subjects", Json::array({framework::toJson(other)})},
                {"collects", Json::array({collect(49011, 4901, "外部录音.m4a", 60, 1, now)})},
                {"clinicPatients", Json::array({clinicPatient(901, "外部患者", 1, 50, now)})},
                {"reports", Json::array()}};
}

// --- Lookups ----------------------------------------------------------------------------------

const Json& researchOf(const StandInBackend& backend, const StandInAccount& caller) {
    return at(sectionOf(backend, caller), "research");
}

// Where a record with `id` sits in the list `key` of some merchant's research.
struct Place {
    std::string merchant;
    std::size_t index = 0;
};

// The caller's record of the list; another merchant's is refused, an unknown one not found.
Place requireRecord(const StandInBackend& backend, const StandInAccount& caller, const char* key, qint64 id,
                    const QString& missing) {
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        const Json list = listAt(at(section, "research"), key);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (at(list[i], "id") == Json(id)) {
                if (merchant != merchantOf(caller)) {
                    StandInBackend::refuseRequest(403, QStringLiteral("无权访问该记录"));
                }
                return {merchant, i};
            }
        }
    }
    StandInBackend::refuseRequest(404, missing);
}

Json recordAt(const StandInBackend& backend, const char* key, const Place& place) {
    return backend.catalogue()[place.merchant]["research"][key][place.index];
}

void storeRecord(StandInBackend& backend, const char* key, const Place& place, const Json& record) {
    backend.changeCatalogue(
        [&](Json& catalogue) { catalogue[place.merchant]["research"][key][place.index] = record; });
}

qint64 nextId(const StandInBackend& backend, const char* key, qint64 floor) {
    qint64 next = floor;
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        for (const Json& record : listAt(at(section, "research"), key)) {
            next = std::max(next, integerOf(record, "id") + 1);
        }
    }
    return next;
}

bool ownsGroup(const Json& research, qint64 groupId) {
    for (const auto& [project, groups] : at(research, "groups").items()) {
        for (const Json& group : listAt(Json{{"l", groups}}, "l")) {
            if (at(group, "id") == Json(groupId)) {
                return true;
            }
        }
    }
    return false;
}

Json pageOf(const Json& list, qint64 current, qint64 size) {
    current = std::max<qint64>(1, current);
    size = std::max<qint64>(1, size);
    Json slice = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(list.size()) && i < current * size; ++i) {
        slice.push_back(list[std::size_t(i)]);
    }
    return Json{{"page", {{"size", size}, {"total", list.size()}, {"current", current}}}, {"result", slice}};
}

// A subject of the caller read from the request's JSON text, stored through the subject record;
// what the form leaves out keeps the record's default.
Json subjectOf(const Json& fields) {
    Json subject = framework::toJson(models::UserSubject{});
    for (const auto& [key, value] : fields.items()) {
        subject[key] = value;
    }
    return framework::toJson(framework::fromJson<models::UserSubject>(subject));
}

// --- Subjects, projects and groups ----------------------------------------------------------

// Stores a new subject of the caller with the next record and user ids.
Json storeNewSubject(StandInBackend& backend, const StandInAccount& caller, Json fields) {
    if (!ownsGroup(researchOf(backend, caller), integerOf(fields, "groupId"))) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权在该分组中创建被试"));
    }
    qint64 userId = kFirstSubjectUser;
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        for (const Json& known : listAt(section, "subjects")) {
            userId = std::max(userId, qint64(known.get<double>()) + 1);
        }
    }
    fields["id"] = nextId(backend, "subjects", kFirstSubjectId);
    fields["userId"] = userId;
    fields["createTime"] = QDateTime::currentMSecsSinceEpoch();
    fields["updateTime"] = fields["createTime"];
    const Json stored = subjectOf(fields);
    backend.changeCatalogue([&](Json& catalogue) {
        Json& section = catalogue[merchantOf(caller)];
        section["research"]["subjects"].push_back(stored);
        section["subjects"].push_back(userId);
    });
    return stored;
}

Json createSubject(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    return storeNewSubject(backend, caller, body(request));
}

Json updateSubject(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json change = body(request);
    const Place place = requireRecord(backend, caller, "subjects", integerOf(change, "id"), QStringLiteral("被试不存在"));
    Json subject = recordAt(backend, "subjects", place);
    for (const auto& [key, value] : change.items()) {
        if (key != "id" && key != "userId") {
            subject[key] = value;
        }
    }
    subject["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    const Json stored = subjectOf(subject);
    storeRecord(backend, "subjects", place, stored);
    return stored;
}

// Hands the subject to another account of the caller's merchant as assistant or researcher.
Json reassign(StandInBackend& backend, const HttpRequest& request, const char* from, const char* idKey,
              const char* nameKey) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json change = body(request);
    const Place place =
        requireRecord(backend, caller, "subjects", integerOf(change, "subjectId"), QStringLiteral("被试不存在"));
    const StandInAccount* account = backend.data().findById(integerOf(change, from));
    if (account == nullptr || merchantOf(*account) != merchantOf(caller)) {
        StandInBackend::refuseRequest(404, QStringLiteral("账号不存在"));
    }
    Json subject = recordAt(backend, "subjects", place);
    subject[idKey] = account->user.userId;
    subject[nameKey] = framework::toStdString(account->user.nickName);
    subject["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    const Json stored = subjectOf(subject);
    storeRecord(backend, "subjects", place, stored);
    return stored;
}

Json updateAssistant(StandInBackend& backend, const HttpRequest& request) {
    return reassign(backend, request, "newAssistantId", "assistantId", "assistantName");
}

Json updateResearcher(StandInBackend& backend, const HttpRequest& request) {
    return reassign(backend, request, "newResearchId", "researchId", "researchName");
}

Json subjectPage(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 groupId = integerOf(query, "groupId");
    const qint64 projectId = integerOf(query, "projectId");
    const QString keyword = qtext(at(query, "keyword"));
    Json matches = Json::array();
    for (const Json& subject : listAt(researchOf(backend, caller), "subjects")) {
        const QString words = qtext(at(subject, "name")) + u' ' + qtext(at(subject, "subjectNum"));
        if ((groupId < 0 || at(subject, "groupId") == Json(groupId)) &&
            (projectId < 0 || at(subject, "researchId") == Json(projectId)) &&
            words.contains(keyword, Qt::CaseInsensitive)) {
            matches.push_back(subject);
        }
    }
    return pageOf(matches, integerOf(query, "current"), integerOf(query, "size"));
}

Json subjectById(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = pathArgs(request, ResearchEndpoints::querySubjectById).first();
    return recordAt(backend, "subjects",
                    requireRecord(backend, backend.sessionOf(request), "subjects", id, QStringLiteral("被试不存在")));
}

Json clinicalSubjects(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 clinicalId = integerOf(body(request), "id");
    requireRecord(backend, caller, "clinicPatients", clinicalId, QStringLiteral("患者不存在"));
    Json list = Json::array();
    for (const Json& subject : listAt(researchOf(backend, caller), "subjects")) {
        if (at(subject, "clinicalId") == Json(clinicalId)) {
            list.push_back(subject);
        }
    }
    return list;
}

Json bindClinical(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 clinicalId = integerOf(query, "clinicalId");
    const Json patient = recordAt(
        backend, "clinicPatients", requireRecord(backend, caller, "clinicPatients", clinicalId, QStringLiteral("患者不存在")));
    const qint64 subjectId = integerOf(query, "subjectId");
    if (subjectId >= 0) {
        const Place place = requireRecord(backend, caller, "subjects", subjectId, QStringLiteral("被试不存在"));
        Json subject = recordAt(backend, "subjects", place);
        subject["clinicalId"] = clinicalId;
        storeRecord(backend, "subjects", place, subject);
        return subject;
    }
    models::UserSubject enrolled;
    enrolled.clinicalId = clinicalId;
    enrolled.name = qtext(at(patient, "name"));
    enrolled.gender = int(integerOf(patient, "gender"));
    enrolled.age = int(integerOf(patient, "age"));
    enrolled.groupId = integerOf(query, "groupId");
    enrolled.researchId = integerOf(query, "projectId");
    enrolled.status = 1;
    enrolled.baseTime = QDateTime::currentMSecsSinceEpoch();
    return storeNewSubject(backend, caller, framework::toJson(enrolled));
}

Json projectList(StandInBackend& backend, const HttpRequest& request) {
    return listAt(researchOf(backend, backend.sessionOf(request)), "projects");
}

Json researchGroups(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 projectId = pathArgs(request, ResearchEndpoints::queryResearchGroups).first();
    requireRecord(backend, caller, "projects", projectId, QStringLiteral("项目不存在"));
    return listAt(at(researchOf(backend, caller), "groups"), std::to_string(projectId));
}

// --- Task status ----------------------------------------------------------------------------

Json changeTaskStatus(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const QList<qint64> args = pathArgs(request, Endpoints::changeUserTaskStatus);
    if (args.size() != 2) {
        StandInBackend::refuseRequest(400, QStringLiteral("缺少参数"));
    }
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        for (const auto& [userId, tasks] : at(section, "tasks").items()) {
            for (std::size_t i = 0; i < tasks.size(); ++i) {
                if (at(tasks[i], "id") != Json(args[0])) {
                    continue;
                }
                if (merchant != merchantOf(caller)) {
                    StandInBackend::refuseRequest(403, QStringLiteral("无权修改该任务"));
                }
                backend.changeCatalogue(
                    [&, m = merchant, u = userId](Json& catalogue) { catalogue[m]["tasks"][u][i]["status"] = args[1]; });
                return 1;
            }
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("任务不存在"));
}

Json changeTaskStatusAll(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const QList<qint64> args = pathArgs(request, Endpoints::changeUserTaskStatusAll);
    requireSubject(backend, caller, args.first());
    const std::string userId = std::to_string(args.first());
    const qint64 count = qint64(listAt(at(sectionOf(backend, caller), "tasks"), userId).size());
    // The subject's app-side tasks are closed.
    backend.changeCatalogue([&](Json& catalogue) {
        Json& tasks = catalogue[merchantOf(caller)]["tasks"][userId];
        for (Json& task : tasks) {
            task["status"] = 0;
        }
    });
    return count;
}

// --- Collected files ------------------------------------------------------------------------

Json collectPage(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 subjectId = integerOf(query, "subjectId");
    requireRecord(backend, caller, "subjects", subjectId, QStringLiteral("被试不存在"));
    Json list = Json::array();
    for (const Json& collect : listAt(researchOf(backend, caller), "collects")) {
        if (at(collect, "subjectId") == Json(subjectId) && at(collect, "hidden") != Json(true)) {
            list.push_back(collect);
        }
    }
    return pageOf(list, integerOf(query, "current"), integerOf(query, "size"));
}

Json createCollect(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 subjectId = integerOf(query, "subjectId");
    const Json subject =
        recordAt(backend, "subjects", requireRecord(backend, caller, "subjects", subjectId, QStringLiteral("被试不存在")));
    models::SubjectCollect collect;
    collect.id = nextId(backend, "collects", 50'000);
    collect.subjectId = subjectId;
    collect.researchId = integerOf(subject, "researchId");
    collect.name = qtext(at(query, "fileName"));
    collect.url = QStringLiteral("https://files.example.org/prod/%1/%2").arg(subjectId).arg(collect.id);
    collect.stat = integerOf(query, "stat");
    collect.type = collect.stat > 0 ? 1 : 0;
    collect.createTime = QDateTime::currentMSecsSinceEpoch();
    collect.updateTime = collect.createTime;
    // The local path stays on the researcher's machine.
    const Json stored = framework::toJson(collect);
    backend.changeCatalogue(
        [&](Json& catalogue) { catalogue[merchantOf(caller)]["research"]["collects"].push_back(stored); });
    return stored;
}

Json changeCollect(StandInBackend& backend, const HttpRequest& request, const char* key, const Json& value) {
    const Place place = requireRecord(backend, backend.sessionOf(request), "collects", integerOf(body(request), "id"),
                                      QStringLiteral("文件不存在"));
    Json collect = recordAt(backend, "collects", place);
    collect[key] = value;
    collect["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    storeRecord(backend, "collects", place, collect);
    return collect;
}

// The collect a download asks for; its bytes are a short stand-in text naming the file.
Json downloadedCollect(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = pathArgs(request, ResearchEndpoints::downloadSubjectCollect).first();
    return recordAt(backend, "collects",
                    requireRecord(backend, backend.sessionOf(request), "collects", id, QStringLiteral("文件不存在")));
}

Json collectRemark(StandInBackend& backend, const HttpRequest& request) {
    const Json content = at(body(request), "content");
    return changeCollect(backend, request, "remark", content.is_string() ? content : Json(""));
}

Json hideCollect(StandInBackend& backend, const HttpRequest& request) {
    return changeCollect(backend, request, "hidden", true);
}

// The label and the record id after the endpoint's path: "<label>/<id>".
std::pair<QString, qint64> labelAndId(const HttpRequest& request, const Endpoint& endpoint) {
    const QStringList parts = request.path.mid(endpoint.path().size()).split(u'/', Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 id = parts.value(1).toLongLong(&ok);
    if (parts.size() != 2 || !ok) {
        StandInBackend::refuseRequest(400, QStringLiteral("参数格式错误"));
    }
    return {parts[0], id};
}

Json uploaded(const QString& label, qint64 id, const QString& name, const QString& transcript) {
    framework::FileUploadResp resp;
    resp.url = QStringLiteral("https://files.example.org/%1/%2/%3")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(label)), QString::number(id),
                        QString::fromLatin1(QUrl::toPercentEncoding(name)));
    resp.text = transcript;
    resp.jobId = QStringLiteral("job-%1").arg(id);
    resp.recordId = id;
    resp.resId = id;
    resp.resName = name;
    resp.status = 1;
    return framework::toJson(resp);
}

template <const Endpoint& kEndpoint>
Json uploadFile(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    const auto [label, id] = labelAndId(request, kEndpoint);
    QString name;
    for (const auto& part : request.multipartParts()) {
        if (part.name == QStringLiteral("fileName")) {
            name = QString::fromUtf8(part.body);
        }
    }
    if (name.isEmpty()) {
        StandInBackend::refuseRequest(400, QStringLiteral("缺少文件"));
    }
    return uploaded(label, id, name, {});
}

Json transferAudio(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    const auto [label, id] = labelAndId(request, ResearchEndpoints::transferSubjectAudio);
    return uploaded(label, id, QStringLiteral("%1.m4a").arg(id), QStringLiteral("（录音转写稿）最近入睡仍需一小时左右。"));
}

// --- Task triggers, timers and clinic patients ----------------------------------------------

Json ofProductLine(StandInBackend& backend, const HttpRequest& request, const Endpoint& endpoint, const char* key) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 productLine = pathArgs(request, endpoint).first();
    Json list = Json::array();
    for (const Json& record : listAt(researchOf(backend, caller), key)) {
        if (at(record, "productLine") == Json(productLine)) {
            list.push_back(record);
        }
    }
    return list;
}

Json triggers(StandInBackend& backend, const HttpRequest& request) {
    return ofProductLine(backend, request, Endpoints::queryTaskTriggerList, "triggers");
}

Json timers(StandInBackend& backend, const HttpRequest& request) {
    return ofProductLine(backend, request, Endpoints::queryTaskTimerList, "timers");
}

Json myPatients(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 doctorId = integerOf(query, "doctorId");
    const QString keyword = qtext(at(query, "keyword"));
    Json list = Json::array();
    for (const Json& patient : listAt(researchOf(backend, caller), "clinicPatients")) {
        if ((doctorId < 0 || at(patient, "doctorId") == Json(doctorId)) &&
            qtext(at(patient, "name")).contains(keyword, Qt::CaseInsensitive)) {
            list.push_back(patient);
        }
    }
    return pageOf(list, integerOf(query, "current"), integerOf(query, "size"));
}

// --- A subject's merged records, reports and questionnaire details -------------------------

Json mergedOf(StandInBackend& backend, const HttpRequest& request, const char* key, const Json& empty) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 userId = integerOf(body(request), "userId");
    requireSubject(backend, caller, userId);
    const Json& merged = at(at(researchOf(backend, caller), key), std::to_string(userId));
    return merged.is_object() ? merged : empty;
}

Json mergeDaily(StandInBackend& backend, const HttpRequest& request) {
    return mergedOf(backend, request, "mergeDaily",
                    Json{{"userQuizList", Json::array()}, {"userSummaryList", Json::array()},
                         {"statRecognizeList", Json::array()}});
}

Json mergeTask(StandInBackend& backend, const HttpRequest& request) {
    return mergedOf(backend, request, "mergeTask",
                    Json{{"userTaskList", Json::array()}, {"userQuizList", Json::array()},
                         {"userSummaryList", Json::array()}, {"questionMaps", Json::object()},
                         {"dimMaps", Json::object()}});
}

Json reportDetail(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = integerOf(body(request), "id");
    return recordAt(backend, "reports",
                    requireRecord(backend, backend.sessionOf(request), "reports", id, QStringLiteral("报告不存在")));
}

Json quizDetails(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 quizId = integerOf(query, "quizId");
    for (const auto& [merchant, section] : backend.catalogue().items()) {
        for (const auto& [userId, merged] : at(at(section, "research"), "mergeTask").items()) {
            for (const Json& quiz : listAt(merged, "userQuizList")) {
                if (at(quiz, "id") != Json(quizId)) {
                    continue;
                }
                if (merchant != merchantOf(caller)) {
                    StandInBackend::refuseRequest(403, QStringLiteral("无权查看该被试的数据"));
                }
                const std::string jsonId = std::to_string(integerOf(quiz, "jsonId"));
                return Json{{"quiz", quiz},
                            {"questionList", listAt(at(merged, "questionMaps"), jsonId)},
                            {"dimList", listAt(at(merged, "dimMaps"), jsonId)}};
            }
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("问卷记录不存在"));
}

}  // namespace

Json standInSubjectPage(StandInBackend& backend, const HttpRequest& request) {
    return subjectPage(backend, request);
}

bool addSubjectSample(Json& catalogue, qint64 nowMs) {
    Json& quenby = catalogue[StandInBackend::kSampleMerchant];
    if (quenby.contains("research")) {
        return false;
    }
    quenby["research"] = quenbyResearch(nowMs);
    Json subjects = listAt(quenby, "subjects");
    for (int i = 0; i < kSubjects; ++i) {
        const qint64 userId = kFirstSubjectUser + i;
        if (!contains(subjects, userId)) {
            subjects.push_back(userId);
        }
        const std::string key = std::to_string(userId);
        if (!at(quenby, "tasks").contains(key)) {
            quenby["tasks"][key] = tasksOf(userId, 600 + 10 * i, i % 2 == 0 ? 611 : 612, nowMs);
        }
    }
    quenby["subjects"] = subjects;
    for (auto& [merchant, section] : catalogue.items()) {
        if (merchant != StandInBackend::kSampleMerchant && section.is_object() && !section.contains("research")) {
            section["research"] = northwindResearch(nowMs);
        }
    }
    return true;
}

Json catalogueSubjectById(StandInBackend& backend, const HttpRequest& request) {
    return subjectById(backend, request);
}

void installSubjectRoutes(StandInBackend& backend, RestGateway& gateway) {
    const CatalogueRoute routes[] = {
        {"POST", ResearchEndpoints::createUserSubject.path(), &createSubject},
        {"POST", ResearchEndpoints::updateUserSubject.path(), &updateSubject},
        {"POST", ResearchEndpoints::updateAssistantId.path(), &updateAssistant},
        {"POST", ResearchEndpoints::updateResearchId.path(), &updateResearcher},
        {"POST", ResearchEndpoints::querySubjectPage.path(), &subjectPage},
        {"GET", below(ResearchEndpoints::querySubjectById), &subjectById},
        {"POST", ResearchEndpoints::queryClinicalSubjects.path(), &clinicalSubjects},
        {"POST", ResearchEndpoints::bindClinicalToSubject.path(), &bindClinical},
        {"GET", ResearchEndpoints::queryResearchProjectList.path(), &projectList},
        {"GET", below(ResearchEndpoints::queryResearchGroups), &researchGroups},
        {"PUT", below(Endpoints::changeUserTaskStatus), &changeTaskStatus},
        {"PUT", below(Endpoints::changeUserTaskStatusAll), &changeTaskStatusAll},
        {"POST", ResearchEndpoints::queryCollectPage.path(), &collectPage},
        {"POST", ResearchEndpoints::createSubjectCollect.path(), &createCollect},
        {"POST", ResearchEndpoints::updateCollectRemark.path(), &collectRemark},
        {"POST", ResearchEndpoints::hideSubjectCollect.path(), &hideCollect},
        {"POST", below(ResearchEndpoints::uploadSubjectPicture), &uploadFile<ResearchEndpoints::uploadSubjectPicture>},
        {"POST", below(ResearchEndpoints::uploadSubjectAudio), &uploadFile<ResearchEndpoints::uploadSubjectAudio>},
        {"PUT", below(ResearchEndpoints::transferSubjectAudio), &transferAudio},
        {"GET", below(Endpoints::queryTaskTriggerList), &triggers},
        {"GET", below(Endpoints::queryTaskTimerList), &timers},
        {"POST", framework::ClinicalEndpoints::queryMyPatient.path(), &myPatients},
        {"POST", Endpoints::queryUserMergeDaily.path(), &mergeDaily},
        {"POST", Endpoints::queryUserMergeTask.path(), &mergeTask},
        {"POST", Endpoints::queryUserReportDetail.path(), &reportDetail},
        {"POST", Endpoints::queryUserQuizDataDetails.path(), &quizDetails},
    };
    installRoutes(backend, gateway, routes);

    // The download answers the file's bytes; a refusal is its envelope under the same HTTP status.
    const QPointer<StandInBackend> guard(&backend);
    gateway.on("GET", below(ResearchEndpoints::downloadSubjectCollect),
               RestReply::handler([guard](const HttpRequest& request) {
                   if (guard.isNull()) {
                       return RestReply::envelope(503, std::nullopt, QStringLiteral("服务已停止"));
                   }
                   std::optional<Json> collect;
                   RestReply refusal = guard->answerWith(request, [&](const HttpRequest& r) {
                       collect = downloadedCollect(*guard, r);
                       return Json();
                   });
                   if (!collect) {
                       // Also as the HTTP status, so that no refusal is saved as the file.
                       const Json envelope = framework::parseJson(QByteArrayView(refusal.body()));
                       return refusal.withStatus(envelope.is_object() ? int(envelope.value("code", 500)) : 500);
                   }
                   return RestReply::file(QStringLiteral("stand-in copy of %1\n").arg(qtext(at(*collect, "name"))).toUtf8());
               }));
}

}  // namespace qd::test
