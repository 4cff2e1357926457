#include "testing/standin/standin_hospital.h"

#include "framework/config/endpoints.h"
#include "framework/models/user_data/user_task.h"
#include "models/clinical/user_profile.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_research_access.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>

namespace qd::test {

using framework::Endpoint;
using framework::Endpoints;
using framework::HospitalEndpoints;
using framework::Json;
using framework::toQString;
using namespace catalogue;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

std::string timeText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QLatin1String(kTimeFormat)).toStdString();
}

std::optional<qint64> timeOf(const Json& text) {
    if (!text.is_string()) {
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromString(toQString(text.get<std::string>()), QLatin1String(kTimeFormat));
    return time.isValid() ? std::optional(time.toMSecsSinceEpoch()) : std::nullopt;
}

// --- The sample -----------------------------------------------------------------------------------

struct PatientSample {
    const char* name;
    const char* sex;
    int age;
    const char* deptCode;
    const char* diagnosis;
};

const PatientSample kPatients[] = {
    {"周海燕", "女", 34, "W1", "抑郁发作"},     {"钱志远", "男", 52, "W1", "广泛性焦虑障碍"},
    {"孙雅琴", "女", 27, "W2", "双相情感障碍"}, {"郑国栋", "男", 61, "W2", "失眠障碍"},
    {"冯晓雯", "女", 45, "W1", "惊恐障碍"},     {"陈立新", "男", 39, "W2", "适应障碍"},
};

// The nine record kinds, each with the key of its time text.
struct KindSample {
    const char* kind;
    const char* timeKey;
};

const KindSample kKinds[] = {{"visits", "inhospTime"},         {"diagnoses", "diagnosisTime"},
                             {"orders", "recordTime"},         {"outPatientRecords", "recordTime"},
                             {"admissions", "recordTime"},     {"discharges", "recordTime"},
                             {"processes", "recordTime"},      {"exams", "examTime"},
                             {"tests", "repTime"}};

std::string idNo(int index) {
    return "3301061990" + std::to_string(10000 + index);
}

std::string patientNo(int index) {
    return "P" + std::to_string(100001 + index);
}

Json dept(qint64 id, const char* name, const char* code) {
    return Json{{"id", id}, {"name", name}, {"code", code}};
}

const char* deptName(const std::string& code) {
    if (code == "W1") {
        return "精神科一病区";
    }
    if (code == "W2") {
        return "精神科二病区";
    }
    return code == "C1" ? "心理门诊" : "睡眠门诊";
}

Json profileOf(int index, qint64 now) {
    const PatientSample& p = kPatients[index];
    return Json{{"inhospNo", 20240 + index},
                {"patIdNo", idNo(index)},
                {"patientName", p.name},
                {"patientNo", patientNo(index)},
                {"visitNo", "V" + std::to_string(7001 + index)},
                {"sexName", p.sex},
                {"birthDate", timeText(now - qint64(p.age) * 365 * kDayMs)},
                {"isInhosp", index < 4 ? "1" : "0"},
                {"inhospDept", deptName(p.deptCode)},
                {"deptCode", p.deptCode},
                {"inhospWard", deptName(p.deptCode)},
                {"wardNo", p.deptCode},
                {"bedNo", std::to_string(11 + index)},
                {"doctorName", "林医生"},
                {"careLevel", "二级护理"},
                {"firstVisitTime", timeText(now - 300 * kDayMs + index * kDayMs)},
                {"lastVisitTime", timeText(now - 10 * kDayMs + index * kDayMs)},
                {"diagnosis", p.diagnosis},
                {"chiefComplaint", "情绪低落、睡眠差"}};
}

Json visitOf(int index, int visitType, const std::string& dept, qint64 at, qint64 serial) {
    const PatientSample& p = kPatients[index];
    return Json{{"inhospNo", 20240 + index},  {"patIdNo", idNo(index)},   {"patientNo", patientNo(index)},
                {"visitNo", "V" + std::to_string(serial)}, {"visitDept", deptName(dept)}, {"deptCode", dept},
                {"visitAge", p.age},          {"visitType", visitType},   {"serialNo", std::to_string(serial)},
                {"inhospTime", timeText(at)}, {"patientName", p.name},    {"doctorName", "林医生"}};
}

// One record of `kind` for patient `index` at `at`; `id` numbers the records of the kind.
Json recordOf(const std::string& kind, int index, qint64 at, qint64 id) {
    const PatientSample& p = kPatients[index];
    Json record{{"patIdNo", idNo(index)}, {"patientNo", patientNo(index)}};
    const std::string when = timeText(at);
    if (kind == "diagnoses") {
        record.update(Json{{"diagnosisType", 1}, {"diagnosisCode", "F3" + std::to_string(index)},
                           {"diagnosisName", p.diagnosis}, {"serialNo", id}, {"recordDoctor", "林医生"},
                           {"diagnosisTime", when}});
    } else if (kind == "orders") {
        record.update(Json{{"orderType", id % 2 == 0 ? "1" : "2"}, {"orderContent", "舍曲林 50mg 口服"},
                           {"freq", "qd"}, {"startTime", when}, {"recordDoctor", "林医生"}, {"recordTime", when}});
    } else if (kind == "outPatientRecords") {
        record.update(Json{{"serialNo", "OP" + std::to_string(id)}, {"visitType", 2},
                           {"visitDept", "心理门诊"}, {"deptCode", "C1"}, {"chiefComplaint", "复诊，情绪较前平稳"},
                           {"hisPresent", "规律服药，睡眠改善"}, {"treatment", "继续原方案"},
                           {"recordDoctor", "林医生"}, {"recordTime", when}});
    } else if (kind == "admissions") {
        record.update(Json{{"id", id}, {"diagnosis", p.diagnosis}, {"chiefComplaint", "情绪低落两月"},
                           {"hisPresent", "两月前起情绪低落，兴趣减退"}, {"serialNo", id}, {"recordTime", when}});
    } else if (kind == "discharges") {
        record.update(Json{{"id", id}, {"inhospDept", deptName(p.deptCode)}, {"process", "入院后药物治疗"},
                           {"efficacy", "好转"}, {"inhospDiagnosis", p.diagnosis}, {"outhospDiagnosis", p.diagnosis},
                           {"outHospOrders", "门诊随访"}, {"serialNo", id}, {"recordDoctor", "林医生"},
                           {"recordTime", when}});
    } else if (kind == "processes") {
        record.update(Json{{"id", id}, {"inhospDept", deptName(p.deptCode)}, {"serialNo", id},
                           {"recordContent", "查房：患者情绪较前改善，夜眠 6 小时。"}, {"recordTime", when}});
    } else if (kind == "exams") {
        record.update(Json{{"id", id}, {"serialNo", id}, {"examName", "头颅 MRI"},
                           {"examReport", "未见明显异常"}, {"examTime", when}, {"recordDoctor", "王医生"}});
    } else if (kind == "tests") {
        record.update(Json{{"serialNo", id}, {"testId", "T" + std::to_string(id)}, {"testName", "甲状腺功能"},
                           {"testType", "血液"}, {"testStatus", 1}, {"colTime", when}, {"recTime", when},
                           {"repTime", when}, {"recordDoctor", "王医生"}});
    }
    return record;
}

// The clinical user record of an HIS patient, with the patient keys it was made for.
Json clinicalUser(qint64 id, const QString& name, const Json& patIdNo, const Json& patIndex, int gender, int age,
                  qint64 bindStatus) {
    models::UserProfile user;
    user.id = id;
    user.doctorId = 1001;
    user.name = name;
    user.clinicalNum = patIndex.is_string() ? toQString(patIndex.get<std::string>()) : QString();
    user.gender = gender;
    user.age = age;
    user.status = 1;
    user.bindStatus = bindStatus;
    Json json = framework::toJson(user);
    json["patIdNo"] = patIdNo;
    json["patIndex"] = patIndex;
    return json;
}

Json clinicalUser(qint64 id, int index) {
    return clinicalUser(id, QString::fromUtf8(kPatients[index].name), idNo(index), patientNo(index),
                        index % 2 == 0 ? 2 : 1, kPatients[index].age, 1);
}

// --- Access ---------------------------------------------------------------------------------------

const Json& hospitalOf(const StandInBackend& backend, const StandInAccount& caller) {
    const Json& sample = at(backend.research(), "hospital");
    if (at(sample, "merchant") != Json(merchantOf(caller))) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权查看该医院的数据"));
    }
    return sample;
}

const Json& hospital(const StandInBackend& backend, const HttpRequest& request) {
    return hospitalOf(backend, backend.sessionOf(request));
}

// The one text argument after the endpoint's path, percent-decoded (taken from the raw target so
// that an encoded "/" stays inside it).
QString textArg(const HttpRequest& request, const Endpoint& endpoint) {
    QByteArray target = request.target;
    if (const qsizetype query = target.indexOf('?'); query >= 0) {
        target.truncate(query);
    }
    const QByteArray prefix = (endpoint.path() + u'/').toUtf8();
    const qsizetype at = target.indexOf(prefix);
    const QByteArray raw = at < 0 ? QByteArray() : target.mid(at + prefix.size());
    if (raw.isEmpty() || raw.contains('/')) {
        StandInBackend::refuseRequest(400, QStringLiteral("参数错误"));
    }
    return QUrl::fromPercentEncoding(raw);
}

std::optional<qint64> optionalTime(const Json& query, const char* key) {
    const Json& value = at(query, key);
    return value.is_number() ? std::optional(qint64(value.get<double>())) : std::nullopt;
}

bool within(const Json& record, const char* timeKey, std::optional<qint64> start, std::optional<qint64> end) {
    const std::optional<qint64> time = timeOf(at(record, timeKey));
    return time && (!start || *time >= *start) && (!end || *time <= *end);
}

Json pageOf(const Json& list, qint64 current, qint64 size) {
    Json result = Json::array();
    const qint64 from = std::max<qint64>(0, (current - 1) * size);
    for (qint64 i = from; i < qint64(list.size()) && i < from + size; ++i) {
        result.push_back(list[std::size_t(i)]);
    }
    return Json{{"page", {{"size", size}, {"total", list.size()}, {"current", current}}}, {"result", result}};
}

Json recordById(const Json& sample, const char* kind, const std::string& key, const Json& id) {
    for (const Json& record : listAt(at(sample, "records"), kind)) {
        if (at(record, key) == id) {
            return record;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("记录不存在"));
}

// --- Handlers -------------------------------------------------------------------------------------

template <int Kind>
Json patientRecords(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const Json query = body(request);
    const KindSample& kind = kKinds[Kind];
    const Json& source = Kind == 0 ? at(sample, "visits") : at(at(sample, "records"), kind.kind);
    const auto start = optionalTime(query, "startTime");
    const auto end = optionalTime(query, "endTime");
    Json list = Json::array();
    for (const Json& record : listAt(Json{{"l", source}}, "l")) {
        if (at(record, "patIdNo") == at(query, "patIdNo") && at(record, "patientNo") == at(query, "patIndex") &&
            within(record, kind.timeKey, start, end)) {
            list.push_back(record);
        }
    }
    return list;
}

Json testDetail(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const std::string id = textArg(request, HospitalEndpoints::queryOraPatientTestDetail).toStdString();
    const Json& detail = at(at(sample, "testDetails"), id);
    if (!detail.is_string()) {
        StandInBackend::refuseRequest(404, QStringLiteral("检验报告不存在"));
    }
    return detail;
}

template <const Endpoint& E, int Kind>
Json recordByPathId(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    return recordById(sample, kKinds[Kind].kind, "id", pathArgs(request, E).value(0));
}

Json outPatientRecord(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const QString id = textArg(request, HospitalEndpoints::queryOutPatientRecord);
    return recordById(sample, "outPatientRecords", "serialNo", id.toStdString());
}

Json profileByPatient(const Json& sample, const Json& patIdNo) {
    for (const Json& profile : listAt(sample, "patients")) {
        if (at(profile, "patIdNo") == patIdNo) {
            return profile;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("患者不存在"));
}

Json profileByClinicalId(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const qint64 id = pathArgs(request, Endpoints::queryOraPatientProfile).value(0);
    for (const Json& user : listAt(sample, "clinicalUsers")) {
        if (at(user, "id") == Json(id)) {
            return profileByPatient(sample, at(user, "patIdNo"));
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("患者不存在"));
}

// The hospital sample's patients, then the mirror patients of the caller's catalogue section.
Json profileSimple(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const Json& patIdNo = at(query, "patIdNo");
    for (const Json& patient : listAt(sectionOf(backend, caller), "patients")) {
        if (at(patient, "patIdNo") == patIdNo) {
            return patient;
        }
    }
    return profileByPatient(hospitalOf(backend, caller), patIdNo);
}

Json deptList(StandInBackend& backend, const HttpRequest& request) {
    const qint64 type = pathArgs(request, HospitalEndpoints::queryDeptListByType).value(0);
    return listAt(at(hospital(backend, request), "depts"), std::to_string(type));
}

Json switchClinical(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const Json query = body(request);
    const Json profile = profileByPatient(sample, at(query, "patIdNo"));
    qint64 next = 900;
    for (const Json& user : listAt(sample, "clinicalUsers")) {
        if (at(user, "patIdNo") == at(query, "patIdNo") && at(user, "patIndex") == at(query, "patIndex")) {
            return user;
        }
        next = std::max(next, integerOf(user, "id") + 1);
    }
    const Json& name = at(profile, "patientName");
    const Json user = clinicalUser(next, name.is_string() ? toQString(name.get<std::string>()) : QString(),
                                   at(query, "patIdNo"), at(query, "patIndex"), 0, 0, 0);
    backend.changeResearch([&](Json& research) { research["hospital"]["clinicalUsers"].push_back(user); });
    return user;
}

bool matchesKeyword(const Json& record, const Json& keyword) {
    if (!keyword.is_string() || keyword.get<std::string>().empty()) {
        return true;
    }
    const Json& name = at(record, "patientName");
    return name.is_string() && toQString(name.get<std::string>()).contains(toQString(keyword.get<std::string>()));
}

bool matchesText(const Json& record, const char* key, const Json& wanted) {
    return !wanted.is_string() || wanted.get<std::string>().empty() || at(record, key) == wanted;
}

Json inpatientPage(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const Json query = body(request);
    Json list = Json::array();
    for (const Json& profile : listAt(sample, "patients")) {
        if (matchesText(profile, "deptCode", at(query, "deptCode")) &&
            matchesText(profile, "isInhosp", at(query, "isInhosp")) && matchesKeyword(profile, at(query, "keyword"))) {
            list.push_back(profile);
        }
    }
    return pageOf(list, integerOf(query, "current"), integerOf(query, "size"));
}

Json outpatientPage(StandInBackend& backend, const HttpRequest& request) {
    const Json& sample = hospital(backend, request);
    const Json query = body(request);
    const auto start = optionalTime(query, "startTime");
    const auto end = optionalTime(query, "endTime");
    Json list = Json::array();
    for (const Json& visit : listAt(sample, "visits")) {
        if (at(visit, "visitType") == Json(2) && matchesText(visit, "deptCode", at(query, "deptCode")) &&
            matchesKeyword(visit, at(query, "keyword")) && within(visit, "inhospTime", start, end)) {
            list.push_back(visit);
        }
    }
    return pageOf(list, integerOf(query, "current"), integerOf(query, "size"));
}

// --- Distribution ---------------------------------------------------------------------------------

// The caller may hand tasks to a group of a project it is a member of (administrators to every one).
void requireGroupAccess(const StandInBackend& backend, const StandInAccount& caller, qint64 groupId) {
    const std::optional<qint64> projectId = research_access::projectOfGroup(backend.research(), groupId);
    if (!projectId) {
        StandInBackend::refuseRequest(404, QStringLiteral("课题组不存在"));
    }
    if (!research_access::seesProject(backend, caller, *projectId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权向该课题组下发任务"));
    }
}

// A subject of the research sample: (subject record id, user id, group id).
struct SubjectRef {
    qint64 id;
    qint64 userId;
    qint64 groupId;
};

QList<SubjectRef> sampleSubjects(const StandInBackend& backend) {
    QList<SubjectRef> refs;
    for (const Json& subject : listAt(backend.research(), "subjects")) {
        refs.append({integerOf(subject, "twinId"), integerOf(subject, "userId"), integerOf(subject, "groupId")});
    }
    return refs;
}

Json taskFor(const Json& query, qint64 userId, qint64 groupId, qint64 id, qint64 now) {
    framework::UserTask task;
    task.id = id;
    task.userId = userId;
    task.groupId = groupId;
    task.title = QStringLiteral("随访问卷");
    task.description = QStringLiteral("研究者下发的任务");
    task.productLine = 1;
    task.type = 1;
    task.status = 1;
    task.parentId = query.value("parentId", qint64(-1));
    task.nodeId = query.value("nodeId", qint64(-1));
    task.createTime = now;
    task.startTime = now;
    const qint64 alive = query.value("aliveTime", qint64(0));
    task.deadlineTime = alive > 0 ? now + alive : 0;
    return framework::toJson(task);
}

Json distribute(StandInBackend& backend, const Json& query, const QList<SubjectRef>& targets) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    backend.changeResearch([&](Json& research) {
        for (const SubjectRef& target : targets) {
            const qint64 id = research_access::nextTaskId(research);
            research["tasks"][std::to_string(target.userId)].push_back(
                taskFor(query, target.userId, target.groupId, id, now));
        }
    });
    return "success";
}

// A distribution request whose group the caller may hand tasks to.
struct Distribution {
    const StandInAccount& caller;
    Json query;
    qint64 groupId;
};

Distribution allowedDistribution(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    Json query = body(request);
    const qint64 groupId = integerOf(query, "groupId");
    requireGroupAccess(backend, caller, groupId);
    return {caller, std::move(query), groupId};
}

Json distributeSubject(StandInBackend& backend, const HttpRequest& request) {
    const auto [caller, query, groupId] = allowedDistribution(backend, request);
    const std::size_t index = research_access::visibleSubject(backend, caller, research_access::SubjectKey::Record,
                                                              integerOf(query, "subjectId"));
    const SubjectRef subject = sampleSubjects(backend).at(qsizetype(index));
    return distribute(backend, query, {{subject.id, subject.userId, groupId}});
}

Json distributeGroup(StandInBackend& backend, const HttpRequest& request) {
    const auto [caller, query, groupId] = allowedDistribution(backend, request);
    QList<SubjectRef> members;
    for (const SubjectRef& subject : sampleSubjects(backend)) {
        if (subject.groupId == groupId) {
            members.append(subject);
        }
    }
    return distribute(backend, query, members);
}

Json distributeSingle(StandInBackend& backend, const HttpRequest& request) {
    const auto [caller, query, groupId] = allowedDistribution(backend, request);
    const qint64 userId = integerOf(query, "userId");
    requireSubject(backend, caller, userId);
    return distribute(backend, query, {{integerOf(query, "twinId"), userId, groupId}});
}

// One submitted questionnaire of the first sample subject (user 5001) with a multiple-choice (208), a
// single-choice (209) and a fill-in (213) question, its answers in the form the client submits.
constexpr qint64 kAnswerQuizId = 99001;
constexpr qint64 kAnswerJsonId = 9900;
constexpr qint64 kAnswerUserId = 5001;

void addAnswerSample(StandInBackend& backend) {
    const Json& merged = at(at(backend.research(), "mergeTask"), std::to_string(kAnswerUserId));
    if (!merged.is_object() || at(at(merged, "questionMaps"), std::to_string(kAnswerJsonId)).is_array()) {
        return;
    }
    const auto choices = [](std::initializer_list<const char*> texts) {
        Json options = Json::array();
        qint64 index = 0;
        for (const char* text : texts) {
            options.push_back(Json{{"nodeId", 0}, {"text", text}, {"score", index}, {"index", index}});
            ++index;
        }
        return Json{{"options", options}}.dump();
    };
    const Json questions = Json::array(
        {Json{{"text", "最近两周哪些情况困扰过您？"}, {"infoJson", choices({"入睡困难", "早醒", "食欲下降", "注意力差"})},
              {"nodeType", 208}, {"nodeId", 990001}, {"posX", 0}, {"posY", 0}},
         Json{{"text", "您的睡眠质量如何？"}, {"infoJson", choices({"很好", "较好", "较差", "很差"})},
              {"nodeType", 209}, {"nodeId", 990002}, {"posX", 120}, {"posY", 0}},
         Json{{"text", "还有什么想告诉医生的？"}, {"infoJson", "{}"}, {"nodeType", 213}, {"nodeId", 990003},
              {"posX", 240}, {"posY", 0}}});
    const Json scores{
        {"q1", {{"nodeId", 990001}, {"dimId", "d1"}, {"score", 2},
                {"items", Json::array({Json{{"nodeId", 1}, {"dimId", "d1"}, {"score", 1}, {"index", 0}},
                                       Json{{"nodeId", 3}, {"dimId", "d1"}, {"score", 1}, {"index", 2}}})}}},
        {"q2", {{"nodeId", 990002}, {"dimId", "d1"}, {"score", 1}, {"index", 1}}},
        {"q3", {{"nodeId", 990003}, {"dimId", "d1"}, {"score", 0}, {"text", "最近工作压力比较大"}}}};
    const Json quiz{{"id", kAnswerQuizId},   {"userId", kAnswerUserId},          {"jsonId", kAnswerJsonId},
                    {"tableName", "user_quiz"}, {"text", "睡眠与情绪自评"}, {"title", "睡眠与情绪自评"},
                    {"createTime", QDateTime::currentMSecsSinceEpoch() - kDayMs},
                    {"scores", scores.dump()}, {"results", "[]"}};
    backend.changeResearch([&](Json& research) {
        Json& target = research["mergeTask"][std::to_string(kAnswerUserId)];
        target["questionMaps"][std::to_string(kAnswerJsonId)] = questions;
        target["userQuizList"].push_back(quiz);
    });
}

}  // namespace

Json standInHospitalSample(qint64 nowMs) {
    // Whole days back from local midnight, so that a range of whole days holds whole records.
    const qint64 midnight = QDateTime(QDateTime::fromMSecsSinceEpoch(nowMs).date(), QTime(9, 0)).toMSecsSinceEpoch();
    Json patients = Json::array(), visits = Json::array(), users = Json::array();
    Json records = Json::object();
    Json testDetails = Json::object();
    qint64 nextId = 1;
    qint64 serial = 7101;
    for (int i = 0; i < int(std::size(kPatients)); ++i) {
        patients.push_back(profileOf(i, nowMs));
        // A stay and a clinic visit each.
        visits.push_back(visitOf(i, 1, kPatients[i].deptCode, midnight - (200 - i * 20) * kDayMs, serial++));
        visits.push_back(visitOf(i, 2, i % 2 == 0 ? "C1" : "C2", midnight - (2 + i * 3) * kDayMs, serial++));
        // Every kind twice: ten months back and one month back.
        for (const KindSample& kind : std::span(kKinds).subspan(1)) {
            for (const qint64 daysBack : {300 - i, 30 - i}) {
                const qint64 id = nextId++;
                Json record = recordOf(kind.kind, i, midnight - daysBack * kDayMs, id);
                if (std::string_view(kind.kind) == "tests") {
                    testDetails["T" + std::to_string(id)] =
                        "| 项目 | 结果 | 参考范围 |\n|---|---|---|\n| TSH | 2." + std::to_string(id % 10) +
                        " | 0.27-4.2 |\n";
                }
                records[kind.kind].push_back(std::move(record));
            }
        }
    }
    users.push_back(clinicalUser(801, 0));
    users.push_back(clinicalUser(802, 1));
    return Json{{"merchant", StandInBackend::kSampleMerchant},
                {"depts",
                 {{"1", Json::array({dept(1, "精神科一病区", "W1"), dept(2, "精神科二病区", "W2")})},
                  {"2", Json::array({dept(3, "心理门诊", "C1"), dept(4, "睡眠门诊", "C2")})}}},
                {"patients", patients},
                {"visits", visits},
                {"records", records},
                {"testDetails", testDetails},
                {"clinicalUsers", users}};
}

void installHospitalRoutes(StandInBackend& backend, RestGateway& gateway) {
    if (!backend.research().contains("hospital")) {
        backend.changeResearch(
            [](Json& research) { research["hospital"] = standInHospitalSample(QDateTime::currentMSecsSinceEpoch()); });
    }
    addAnswerSample(backend);
    const CatalogueRoute routes[] = {
        {"POST", Endpoints::queryOraPatientVisitsSimple.path(), &patientRecords<0>},
        {"POST", Endpoints::queryOraPatientDiagnosesSimple.path(), &patientRecords<1>},
        {"POST", Endpoints::queryOraPatientOrdersSimple.path(), &patientRecords<2>},
        {"POST", Endpoints::queryOraOutPatientRecordsSimple.path(), &patientRecords<3>},
        {"POST", Endpoints::queryOraPatientAdmissionsSimple.path(), &patientRecords<4>},
        {"POST", Endpoints::queryOraPatientDischargesSimple.path(), &patientRecords<5>},
        {"POST", Endpoints::queryOraPatientProcessesSimple.path(), &patientRecords<6>},
        {"POST", Endpoints::queryOraPatientExamsSimple.path(), &patientRecords<7>},
        {"POST", Endpoints::queryOraPatientTestsSimple.path(), &patientRecords<8>},
        {"GET", below(HospitalEndpoints::queryOraPatientTestDetail), &testDetail},
        {"GET", below(HospitalEndpoints::queryOraPatientProcess),
         &recordByPathId<HospitalEndpoints::queryOraPatientProcess, 6>},
        {"GET", below(HospitalEndpoints::queryOraPatientDischarge),
         &recordByPathId<HospitalEndpoints::queryOraPatientDischarge, 5>},
        {"GET", below(HospitalEndpoints::queryOraPatientAdmission),
         &recordByPathId<HospitalEndpoints::queryOraPatientAdmission, 4>},
        {"GET", below(HospitalEndpoints::queryOutPatientRecord), &outPatientRecord},
        {"GET", below(Endpoints::queryOraPatientProfile), &profileByClinicalId},
        {"GET", below(HospitalEndpoints::queryDeptListByType), &deptList},
        {"POST", Endpoints::queryOraPatientProfileSimple.path(), &profileSimple},
        {"POST", HospitalEndpoints::switchCreateUserProfile.path(), &switchClinical},
        {"POST", Endpoints::queryOraPatientPage.path(), &inpatientPage},
        {"POST", Endpoints::queryOutPatientPage.path(), &outpatientPage},
        {"POST", Endpoints::distributeSubjectTask.path(), &distributeSubject},
        {"POST", Endpoints::distributeUserGroupTask.path(), &distributeGroup},
        {"POST", Endpoints::distributeSingleTask.path(), &distributeSingle},
    };
    installRoutes(backend, gateway, routes);
}

}  // namespace qd::test
