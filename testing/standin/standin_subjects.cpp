#include "testing/standin/standin_subjects.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/models/app/file_upload_resp.h"
#include "framework/models/user_data/user_task.h"
#include "models/clinical/user_profile.h"
#include "models/research/subject_collect.h"
#include "models/research/user_subject.h"
#include "models/task/task_timer.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_research.h"
#include "testing/standin/standin_research_access.h"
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
using namespace research_access;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kResearcherId = 1001;
// Subjects with collected files, and those bound to the clinic patients 801 to 803.
constexpr int kWithCollects = 4;
constexpr int kClinicBound = 3;

QString qtext(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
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

Json collect(qint64 id, qint64 subjectId, qint64 projectId, const char* name, qint64 stat, qint64 type, qint64 now) {
    models::SubjectCollect collect;
    collect.id = id;
    collect.subjectId = subjectId;
    collect.researchId = projectId;
    collect.name = QString::fromUtf8(name);
    collect.url = QStringLiteral("https://files.example.org/prod/%1/%2").arg(subjectId).arg(id);
    collect.stat = stat;
    collect.size = 48'000 + id % 1000;
    collect.type = type;
    collect.createTime = now - (id % 7) * kDayMs;
    collect.updateTime = collect.createTime;
    return framework::toJson(collect);
}

Json clinicPatient(qint64 id, const QString& name, int gender, int age, qint64 now) {
    models::UserProfile patient;
    patient.id = id;
    patient.doctorId = kResearcherId;
    patient.name = name;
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

// --- Lookups ----------------------------------------------------------------------------------

const Json& sample(const StandInBackend& backend) {
    return researchOf(backend);
}

Json subjectAt(const StandInBackend& backend, std::size_t index) {
    return sample(backend)["subjects"][index];
}

// The subject of a record's "subjectId", "userId" or id, for a caller who sees it.
std::size_t subjectByRecord(const StandInBackend& backend, const StandInAccount& caller, qint64 id) {
    return visibleSubject(backend, caller, SubjectKey::Record, id);
}

// The index of the record with `id` in the sample's list `key`; 404 with `missing` otherwise.
std::size_t requireListed(const StandInBackend& backend, const char* key, qint64 id, const QString& missing) {
    const Json list = listAt(sample(backend), key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (at(list[i], "id") == Json(id)) {
            return i;
        }
    }
    StandInBackend::refuseRequest(404, missing);
}

// A page of `list` in its own order.
Json pageInOrder(const Json& list, qint64 current, qint64 size) {
    current = std::max<qint64>(1, current);
    size = std::max<qint64>(1, size);
    Json slice = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(list.size()) && i < current * size; ++i) {
        slice.push_back(list[std::size_t(i)]);
    }
    return Json{{"page", {{"size", size}, {"total", list.size()}, {"current", current}}}, {"result", slice}};
}

// A subject record read from the request's JSON text; what the form leaves out keeps the record's
// default.
Json subjectOf(const Json& fields) {
    Json subject = framework::toJson(models::UserSubject{});
    for (const auto& [key, value] : fields.items()) {
        subject[key] = value;
    }
    return framework::toJson(framework::fromJson<models::UserSubject>(subject));
}

// The group of a subject record, when the caller may place subjects in it: its project, name and
// the project's name go into the record.
void placeInGroup(const StandInBackend& backend, const StandInAccount& caller, Json& record) {
    const qint64 groupId = integerOf(record, "groupId");
    const auto project = projectOfGroup(sample(backend), groupId);
    if (!project || !seesProject(backend, caller, *project)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权在该分组中创建被试"));
    }
    record["researchId"] = *project;
    for (const Json& group : listAt(sample(backend), "groups")) {
        if (integerOf(group, "id") == groupId) {
            record["groupName"] = at(group, "name");
        }
    }
    for (const Json& entry : listAt(sample(backend), "projects")) {
        if (integerOf(entry, "id") == *project) {
            record["projectName"] = at(entry, "name");
        }
    }
}

// Keeps a changed subject record; its entry follows the record's group.
void storeSubject(StandInBackend& backend, std::size_t index, const Json& record) {
    backend.changeResearch([&](Json& research) {
        Json& entry = research["subjects"][index];
        entry["record"] = record;
        entry["groupId"] = at(record, "groupId");
    });
}

// --- Subjects, projects and groups ----------------------------------------------------------

// Stores a new subject in a group of the caller's projects with the next record and user ids.
Json storeNewSubject(StandInBackend& backend, const StandInAccount& caller, Json fields) {
    integerOf(fields, "groupId");
    qint64 id = 6001;
    qint64 userId = 5001;
    for (const Json& entry : listAt(sample(backend), "subjects")) {
        id = std::max(id, integerOf(entry, "twinId") + 1);
        userId = std::max(userId, integerOf(entry, "userId") + 1);
    }
    fields["id"] = id;
    fields["userId"] = userId;
    fields["createTime"] = QDateTime::currentMSecsSinceEpoch();
    fields["updateTime"] = fields["createTime"];
    Json stored = subjectOf(fields);
    placeInGroup(backend, caller, stored);
    const Json entry{{"userId", userId},
                     {"groupId", stored["groupId"]},
                     {"twinId", id},
                     {"details", Json::object()},
                     {"simples", Json::object()},
                     {"record", stored}};
    backend.changeResearch([&](Json& research) {
        research["subjects"].push_back(entry);
        research["tasks"][std::to_string(userId)] = Json::array();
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
    const std::size_t index = subjectByRecord(backend, caller, integerOf(change, "id"));
    Json subject = subjectAt(backend, index)["record"];
    for (const auto& [key, value] : change.items()) {
        if (key != "id" && key != "userId") {
            subject[key] = value;
        }
    }
    subject["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    Json stored = subjectOf(subject);
    placeInGroup(backend, caller, stored);
    storeSubject(backend, index, stored);
    return stored;
}

// Hands the subject to another account of the caller's merchant as assistant or researcher.
Json reassign(StandInBackend& backend, const HttpRequest& request, const char* from, const char* idKey,
              const char* nameKey) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json change = body(request);
    const std::size_t index = subjectByRecord(backend, caller, integerOf(change, "subjectId"));
    const StandInAccount* account = backend.data().findById(integerOf(change, from));
    if (account == nullptr || merchantOf(*account) != merchantOf(caller)) {
        StandInBackend::refuseRequest(404, QStringLiteral("账号不存在"));
    }
    Json subject = subjectAt(backend, index)["record"];
    subject[idKey] = account->user.userId;
    subject[nameKey] = framework::toStdString(account->user.nickName);
    subject["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    const Json stored = subjectOf(subject);
    storeSubject(backend, index, stored);
    return stored;
}

Json updateAssistant(StandInBackend& backend, const HttpRequest& request) {
    return reassign(backend, request, "newAssistantId", "assistantId", "assistantName");
}

Json updateResearcher(StandInBackend& backend, const HttpRequest& request) {
    return reassign(backend, request, "newResearchId", "researchId", "researchName");
}

// The subjects of the caller's projects; a group outside them is refused.
Json subjectPage(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 groupId = at(query, "groupId").is_number() ? integerOf(query, "groupId") : -1;
    const qint64 projectId = at(query, "projectId").is_number() ? integerOf(query, "projectId") : -1;
    const QString keyword = qtext(at(query, "keyword"));
    const QList<qint64> groups = pageGroups(backend, caller, Json{{"groupId", groupId}});
    if (groupId >= 0 && !groups.contains(groupId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权访问该分组"));
    }
    Json matches = Json::array();
    for (const Json& entry : listAt(sample(backend), "subjects")) {
        const Json& subject = entry["record"];
        const QString words = qtext(at(subject, "name")) + u' ' + qtext(at(subject, "subjectNum"));
        const qint64 group = integerOf(entry, "groupId");
        if (groups.contains(group) && (projectId < 0 || projectOfGroup(sample(backend), group) == projectId) &&
            words.contains(keyword, Qt::CaseInsensitive)) {
            matches.push_back(subject);
        }
    }
    return pageInOrder(matches, integerOf(query, "current"), integerOf(query, "size"));
}

Json subjectById(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = pathArgs(request, ResearchEndpoints::querySubjectById).first();
    return subjectAt(backend, subjectByRecord(backend, backend.sessionOf(request), id))["record"];
}

Json clinicalSubjects(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 clinicalId = integerOf(body(request), "id");
    requireListed(backend, "clinicPatients", clinicalId, QStringLiteral("患者不存在"));
    const QList<qint64> groups = visibleResearchGroups(backend, caller);
    Json list = Json::array();
    for (const Json& entry : listAt(sample(backend), "subjects")) {
        if (at(entry["record"], "clinicalId") == Json(clinicalId) && groups.contains(integerOf(entry, "groupId"))) {
            list.push_back(entry["record"]);
        }
    }
    return list;
}

Json bindClinical(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 clinicalId = integerOf(query, "clinicalId");
    const Json patient = sample(backend)["clinicPatients"][requireListed(backend, "clinicPatients", clinicalId,
                                                                         QStringLiteral("患者不存在"))];
    const qint64 subjectId = integerOf(query, "subjectId");
    if (subjectId >= 0) {
        const std::size_t index = subjectByRecord(backend, caller, subjectId);
        Json subject = subjectAt(backend, index)["record"];
        subject["clinicalId"] = clinicalId;
        storeSubject(backend, index, subject);
        return subject;
    }
    models::UserSubject enrolled;
    enrolled.clinicalId = clinicalId;
    enrolled.name = qtext(at(patient, "name"));
    enrolled.gender = int(integerOf(patient, "gender"));
    enrolled.age = int(integerOf(patient, "age"));
    enrolled.groupId = integerOf(query, "groupId");
    enrolled.status = 1;
    enrolled.baseTime = QDateTime::currentMSecsSinceEpoch();
    return storeNewSubject(backend, caller, framework::toJson(enrolled));
}

// Every edition's projects the caller sees.
Json projectList(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    Json projects = Json::array();
    for (const Json& project : listAt(sample(backend), "projects")) {
        if (seesProject(backend, caller, integerOf(project, "id"))) {
            Json listed = project;
            listed.erase("language");
            projects.push_back(std::move(listed));
        }
    }
    return projects;
}

Json researchGroups(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 projectId = pathArgs(request, ResearchEndpoints::queryResearchGroups).first();
    visibleProject(backend, caller, projectId);
    Json groups = Json::array();
    for (const Json& group : listAt(sample(backend), "groups")) {
        if (integerOf(group, "projectId") == projectId) {
            groups.push_back(group);
        }
    }
    return groups;
}

// --- Task status ----------------------------------------------------------------------------

Json changeTaskStatus(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const QList<qint64> args = pathArgs(request, Endpoints::changeUserTaskStatus);
    if (args.size() != 2) {
        StandInBackend::refuseRequest(400, QStringLiteral("缺少参数"));
    }
    const Json& tasks = at(sample(backend), "tasks");
    if (!tasks.is_object()) {
        StandInBackend::refuseRequest(404, QStringLiteral("任务不存在"));
    }
    for (const auto& [userId, list] : tasks.items()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (at(list[i], "id") != Json(args[0])) {
                continue;
            }
            visibleSubject(backend, caller, SubjectKey::User, integerOf(list[i], "userId"));
            backend.changeResearch([&, u = userId](Json& research) { research["tasks"][u][i]["status"] = args[1]; });
            return 1;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("任务不存在"));
}

Json changeTaskStatusAll(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const QList<qint64> args = pathArgs(request, Endpoints::changeUserTaskStatusAll);
    visibleSubject(backend, caller, SubjectKey::User, args.first());
    const std::string userId = std::to_string(args.first());
    const qint64 count = qint64(listAt(at(sample(backend), "tasks"), userId).size());
    // The subject's app-side tasks are closed.
    backend.changeResearch([&](Json& research) {
        for (Json& task : research["tasks"][userId]) {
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
    subjectByRecord(backend, caller, subjectId);
    Json list = Json::array();
    for (const Json& collect : listAt(sample(backend), "collects")) {
        if (at(collect, "subjectId") == Json(subjectId) && at(collect, "hidden") != Json(true)) {
            list.push_back(collect);
        }
    }
    return pageInOrder(list, integerOf(query, "current"), integerOf(query, "size"));
}

Json createCollect(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const qint64 subjectId = integerOf(query, "subjectId");
    const Json subject = subjectAt(backend, subjectByRecord(backend, caller, subjectId))["record"];
    models::SubjectCollect collect;
    collect.id = nextId(listAt(sample(backend), "collects"), 50'000);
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
    backend.changeResearch([&](Json& research) { research["collects"].push_back(stored); });
    return stored;
}

// The index of a collected file of a subject the caller sees.
std::size_t visibleCollect(const StandInBackend& backend, const StandInAccount& caller, qint64 id) {
    const std::size_t index = requireListed(backend, "collects", id, QStringLiteral("文件不存在"));
    subjectByRecord(backend, caller, integerOf(sample(backend)["collects"][index], "subjectId"));
    return index;
}

Json changeCollect(StandInBackend& backend, const HttpRequest& request, const char* key, const Json& value) {
    const std::size_t index = visibleCollect(backend, backend.sessionOf(request), integerOf(body(request), "id"));
    Json collect = sample(backend)["collects"][index];
    collect[key] = value;
    collect["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    backend.changeResearch([&](Json& research) { research["collects"][index] = collect; });
    return collect;
}

// The collect a download asks for; its bytes are a short stand-in text naming the file.
Json downloadedCollect(StandInBackend& backend, const HttpRequest& request) {
    const qint64 id = pathArgs(request, ResearchEndpoints::downloadSubjectCollect).first();
    return sample(backend)["collects"][visibleCollect(backend, backend.sessionOf(request), id)];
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
    backend.sessionOf(request);
    const qint64 productLine = pathArgs(request, endpoint).first();
    Json list = Json::array();
    for (const Json& record : listAt(sample(backend), key)) {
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
    backend.sessionOf(request);
    const Json query = body(request);
    const qint64 doctorId = integerOf(query, "doctorId");
    const QString keyword = qtext(at(query, "keyword"));
    Json list = Json::array();
    for (const Json& patient : listAt(sample(backend), "clinicPatients")) {
        if ((doctorId < 0 || at(patient, "doctorId") == Json(doctorId)) &&
            qtext(at(patient, "name")).contains(keyword, Qt::CaseInsensitive)) {
            list.push_back(patient);
        }
    }
    return pageInOrder(list, integerOf(query, "current"), integerOf(query, "size"));
}

// --- A subject's merged records, reports and questionnaire details -------------------------

Json mergedOf(StandInBackend& backend, const HttpRequest& request, const char* key, const Json& empty) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 userId = integerOf(body(request), "userId");
    visibleSubject(backend, caller, SubjectKey::User, userId);
    const Json& merged = at(at(sample(backend), key), std::to_string(userId));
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
    const StandInAccount& caller = backend.sessionOf(request);
    const Json report =
        sample(backend)["reports"][requireListed(backend, "reports", integerOf(body(request), "id"),
                                                 QStringLiteral("报告不存在"))];
    visibleSubject(backend, caller, SubjectKey::User, integerOf(report, "userId"));
    return report;
}

Json quizDetails(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 quizId = integerOf(body(request), "quizId");
    const Json& merges = at(sample(backend), "mergeTask");
    if (!merges.is_object()) {
        StandInBackend::refuseRequest(404, QStringLiteral("问卷记录不存在"));
    }
    for (const auto& [userId, merged] : merges.items()) {
        for (const Json& quiz : listAt(merged, "userQuizList")) {
            if (at(quiz, "id") != Json(quizId)) {
                continue;
            }
            visibleSubject(backend, caller, SubjectKey::User, std::stoll(userId));
            const std::string jsonId = std::to_string(integerOf(quiz, "jsonId"));
            return Json{{"quiz", quiz},
                        {"questionList", listAt(at(merged, "questionMaps"), jsonId)},
                        {"dimList", listAt(at(merged, "dimMaps"), jsonId)}};
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("问卷记录不存在"));
}

}  // namespace

void addSubjectRecords(Json& research, qint64 nowMs) {
    SubjectDataGenerator generator(20'010, nowMs - 30 * kDayMs, 30);
    Json tasks = Json::object();
    Json collects = Json::array();
    Json mergeTask = Json::object();
    Json mergeDaily = Json::object();
    Json reports = Json::array();
    Json patients = Json::array();
    int index = 0;
    for (const Json& entry : listAt(research, "subjects")) {
        const qint64 userId = integerOf(entry, "userId");
        const qint64 groupId = integerOf(entry, "groupId");
        const qint64 subjectId = integerOf(entry, "twinId");
        const Json& record = entry["record"];
        tasks[std::to_string(userId)] = tasksOf(userId, 600 + 10 * index, groupId, nowMs);
        Json merged = generator.taskMergeData(2, 3, 3);
        for (const char* list : {"userTaskList", "userQuizList", "userSummaryList"}) {
            for (Json& data : merged[list]) {
                data["userId"] = userId;
                data["groupId"] = groupId;
            }
        }
        mergeTask[std::to_string(userId)] = std::move(merged);
        Json daily = generator.detailMerge(2);
        for (const char* list : {"userQuizList", "userSummaryList", "statRecognizeList"}) {
            for (Json& data : daily[list]) {
                data["userId"] = userId;
            }
        }
        mergeDaily[std::to_string(userId)] = std::move(daily);
        Json report = generator.report();
        report["userId"] = userId;
        reports.push_back(std::move(report));
        if (index < kWithCollects) {
            const qint64 projectId = integerOf(record, "researchId");
            collects.push_back(collect(subjectId * 10 + 1, subjectId, projectId, "首次访谈录音.m4a", 312, 1, nowMs));
            collects.push_back(collect(subjectId * 10 + 2, subjectId, projectId, "睡眠日记.jpg", 0, 0, nowMs));
        }
        if (index < kClinicBound) {
            patients.push_back(clinicPatient(801 + index, qtext(at(record, "name")), int(integerOf(record, "gender")),
                                             int(integerOf(record, "age")), nowMs));
        }
        ++index;
    }
    patients.push_back(clinicPatient(801 + kClinicBound, QStringLiteral("郑伟"), 1, 45, nowMs));
    research["tasks"] = std::move(tasks);
    research["collects"] = std::move(collects);
    research["mergeTask"] = std::move(mergeTask);
    research["mergeDaily"] = std::move(mergeDaily);
    research["reports"] = std::move(reports);
    research["clinicPatients"] = std::move(patients);
    research["triggers"] = Json::array({trigger(1, "完成问卷后", "quiz_finished", nowMs),
                                        trigger(2, "佩戴设备数据上传后", "device_uploaded", nowMs)});
    research["timers"] = Json::array({timer(1, "每日早晨提醒", "0 0 8 * * ?", nowMs),
                                      timer(2, "每周随访汇总", "0 0 20 ? * SUN", nowMs)});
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
