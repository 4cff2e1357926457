#include "testing/standin/standin_research.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/user_data/user_project.h"
#include "models/item/item_records.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"
#include "models/task/task_board.h"
#include "research/models/task_schedule.h"
#include "client/data/group_task_api.h"
#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_catalogue_access.h"
#include "testing/standin/standin_dashboard.h"
#include "testing/standin/standin_research_access.h"
#include "testing/standin/standin_schedule.h"
#include "testing/standin/standin_subjects.h"
#include "testing/subject_data_generator.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace qd::test {

using framework::Endpoints;
using framework::Json;
using framework::ResearchEndpoints;
using namespace catalogue;
using namespace research_access;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr int kEdition = 1;  // the research edition's index
constexpr qint64 kFirstSubjectUser = 5001;
constexpr int kSubjects = 30;

// --- The sample -----------------------------------------------------------------------------------

Json projectOf(qint64 id, const char* name, const char* description, int dutyMode, qint64 now) {
    framework::UserProject project;
    project.id = id;
    project.userId = 1001;
    project.name = QString::fromUtf8(name);
    project.description = QString::fromUtf8(description);
    project.status = 1;
    project.startTime = now - 60 * kDayMs;
    project.endTime = now + 300 * kDayMs;
    project.createTime = now - 62 * kDayMs;
    project.dutyMode = dutyMode;
    project.showHealthy = 1;
    Json json = framework::toJson(project);
    json["language"] = kEdition;
    return json;
}

struct GroupSample {
    qint64 id;
    qint64 projectId;
    const char* name;
    const char* description;
    qint64 status;
    const char* phases;
    qint64 subjectNavId;
    qint64 researchNavId;
    const char* prefix;
    const char* tags;
};

const GroupSample kGroups[] = {
    {711, 71, "干预组", "每周一次正念练习，随访 3 个月", 1, "0W,2W,1M,3M", 3101, 3201, "MDD", "抑郁,青少年"},
    {712, 71, "对照组", "常规随访，不做干预", 1, "0W,1M,3M", 3102, 3202, "CTL", "抑郁"},
    {713, 71, "预实验组", "已结束的预实验", 0, "0W", 3102, -1, "", "预实验"},
    {721, 72, "产后早期组", "产后 6 周内入组", 1, "0W,2W,6W", 3103, -1, "PPD", "产后,早期"},
    {722, 72, "产后晚期组", "产后 6 周至 6 个月入组", 1, "0W,1M,3M,6M", 3103, 3202, "PPL", "产后"},
};

Json groupOf(const GroupSample& sample, qint64 now) {
    research::ResearchGroup group;
    group.id = sample.id;
    group.userId = 1001;
    group.name = QString::fromUtf8(sample.name);
    group.description = QString::fromUtf8(sample.description);
    group.scope = 1;
    group.type = 3;
    group.status = sample.status;
    group.projectId = sample.projectId;
    group.subjectNavId = sample.subjectNavId;
    group.researchNavId = sample.researchNavId;
    group.startTime = now - 50 * kDayMs;
    group.endTime = now + 120 * kDayMs;
    group.createTime = now - 50 * kDayMs;
    group.updateTime = now - 5 * kDayMs;
    group.subjectTags = QString::fromUtf8(sample.tags);
    group.researchTags = QStringLiteral("研究者标签");
    group.numPrefix = QString::fromUtf8(sample.prefix);
    group.autoNum = std::string_view(sample.prefix).size() > 0;
    group.phases = QString::fromLatin1(sample.phases);
    group.selected = sample.id == 711 || sample.id == 721;
    return framework::toJson(group);
}

Json node(qint64 id, const char* text, int contentType, int tableType, const char* minutes) {
    framework::NavContentNodeData item;
    item.nodeId = id;
    item.fixedNodeId = id;
    item.nodeType = 2;
    item.text = QString::fromUtf8(text);
    item.navType = 11;
    item.contentType = contentType;
    item.tableType = tableType;
    item.jsonId = id * 10;
    item.minutes = QString::fromLatin1(minutes);
    return framework::toJson(item);
}

Json category(qint64 id, const char* text, Json items) {
    framework::NavCategory category;
    category.nodeId = id;
    category.text = QString::fromUtf8(text);
    category.nodeType = 1;
    Json json = framework::toJson(category);
    json["list"] = std::move(items);
    return json;
}

// The categories behind each navigation flow; flow 3103's second category has no content yet.
Json navigationTrees() {
    return Json{
        {"3101", Json::array({category(1, "入组评估", Json::array({node(31011, "PHQ-9 抑郁筛查", 5, 1, "5"),
                                                                   node(31012, "GAD-7 焦虑量表", 5, 1, "3")})),
                              category(2, "每周练习", Json::array({node(31013, "正念呼吸", 10, 2, "10"),
                                                                   node(31014, "情绪日记", 9, 2, "8")}))})},
        {"3102", Json::array({category(1, "睡眠与情绪", Json::array({node(31021, "匹兹堡睡眠质量指数", 5, 1, "10")}))})},
        {"3103", Json::array({category(1, "产后情绪", Json::array({node(31031, "爱丁堡产后抑郁量表", 5, 1, "5")})),
                              category(2, "母婴互动", Json::array())})},
        {"3201", Json::array({category(1, "医生评估", Json::array({node(32011, "汉密尔顿抑郁量表", 5, 1, "20")}))})},
        {"3202", Json::array({category(1, "临床印象", Json::array({node(32021, "临床总体印象量表", 5, 1, "5")}))})},
    };
}

Json option(qint64 id, const char* name) {
    models::SimpleConfig config;
    config.id = id;
    config.name = QString::fromUtf8(name);
    return framework::toJson(config);
}

Json memberOf(qint64 id, qint64 userId, qint64 projectId, const char* name, const char* phone, qint64 createTime) {
    research::ResearchMember member;
    member.id = id;
    member.userId = userId;
    member.projectId = projectId;
    member.userName = QString::fromUtf8(name);
    member.phone = QString::fromLatin1(phone);
    member.createTime = createTime;
    member.updateTime = createTime;
    return framework::toJson(member);
}

Json scheduleOf(qint64 id, qint64 groupId, qint64 projectId, qint64 jsonId, qint64 nodeId, qint64 status, qint64 now) {
    research::TaskSchedule plan;
    plan.id = id;
    plan.userId = 1001;
    plan.projectId = projectId;
    plan.groupId = groupId;
    plan.jsonId = jsonId;
    plan.nodeId = nodeId;
    plan.flowType = 1;
    plan.type = id % 2 == 0 ? 3 : 1;
    plan.productLine = 1;
    plan.status = status;
    plan.timeType = 1;
    plan.executeType = id % 2 == 0 ? 2 : 1;
    plan.activeStartTime = 8 * 3'600'000;
    plan.activeEndTime = 20 * 3'600'000;
    plan.intervalTime = 60 * 60'000;
    plan.total = 1;
    plan.startTime = now - 20 * kDayMs;
    plan.endTime = now + 60 * kDayMs;
    plan.pushEnable = 1;
    plan.createTime = now - 20 * kDayMs;
    plan.updateTime = now - 2 * kDayMs;
    plan.ruleConfig = QStringLiteral(R"({"executeType":%1,"staticTimes":[],"aliveTime":%2,"total":1})")
                          .arg(plan.executeType)
                          .arg(plan.executeType == 1 ? 30 * 60'000 : 0);
    Json json = framework::toJson(plan);
    json["navType"] = 11;
    json["parentId"] = -1;
    return json;
}

// Scoring and dialogue tasks assigned on hospital records of a group.
Json taskBoardOf(qint64 id, qint64 groupId, const char* name, const char* code, const char* empi, qint64 tableId,
                 int type, qint64 now) {
    models::TaskBoard board;
    board.id = id;
    board.groupId = groupId;
    board.name = QString::fromUtf8(name);
    board.empi = QString::fromLatin1(empi);
    board.code = QString::fromLatin1(code);
    board.serialNumber = QStringLiteral("ZY") + QString::number(tableId);
    board.tableId = tableId;
    board.tableType = 1;
    board.type = type;
    board.status = 1;
    board.createTime = now - (id % 10) * kDayMs;
    board.updateTime = board.createTime;
    return framework::toJson(board);
}

}  // namespace

Json standInResearchSample(qint64 now) {
    Json groups = Json::array();
    for (const GroupSample& sample : kGroups) {
        groups.push_back(groupOf(sample, now));
    }
    // Subjects go to the switched-on groups in turn; each has one record of every kind.
    SubjectDataGenerator generator(30'071, now - 40 * kDayMs, 40);
    const qint64 activeGroups[] = {711, 712, 721, 722};
    Json subjects = Json::array();
    for (int i = 0; i < kSubjects; ++i) {
        const qint64 userId = kFirstSubjectUser + i;
        const qint64 groupId = activeGroups[i % 4];
        Json details = generator.subjectDataDetails(1);
        Json simples = generator.subjectDataSimples(1);
        for (Json* lists : {&details, &simples}) {
            for (auto& [key, list] : lists->items()) {
                for (Json& record : list) {
                    record["userId"] = userId;
                    record["groupId"] = groupId;
                }
            }
        }
        subjects.push_back(Json{{"userId", userId}, {"groupId", groupId},
                                {"details", std::move(details)}, {"simples", std::move(simples)},
                                {"record", researchSubjectRecord(userId, groupId, i, now)}});
    }
    Json quizDetails = Json::object();
    for (const GroupSample& sample : kGroups) {
        Json detail = generator.quizDetail(3);
        for (Json& quiz : detail["userQuizList"]) {
            quiz["groupId"] = sample.id;
        }
        quizDetails[std::to_string(sample.id)] = std::move(detail);
    }
    Json research{
        {"projects", Json::array({projectOf(71, "青少年抑郁随访研究", "12 至 18 岁抑郁情绪人群的 3 个月随访", 0, now),
                                  projectOf(72, "产后情绪追踪研究", "产后一年内的情绪变化，由主试安排随访", 1, now)})},
        {"groups", groups},
        {"members", Json::array({memberOf(801, 1001, 71, "林研究员", "13800000001", now - 40 * kDayMs),
                                 memberOf(802, 1002, 71, "试用研究员", "13800000002", now - 20 * kDayMs),
                                 memberOf(803, 1001, 72, "林研究员", "13800000001", now - 30 * kDayMs)})},
        {"navigation", navigationTrees()},
        {"navOptions", Json{{"11", Json::array({option(3101, "青少年情绪评估套餐"), option(3102, "睡眠与情绪日记"),
                                                option(3103, "产后情绪问卷")})},
                            {"12", Json::array({option(3201, "汉密尔顿他评"), option(3202, "临床总体印象")})}}},
        {"subjects", subjects},
        {"quizDetails", quizDetails},
        {"taskBoards", Json::array({taskBoardOf(951, 711, "入院记录评分", "S01", "E1000231", 40012, 1, now),
                                    taskBoardOf(952, 711, "病程记录对话", "D02", "E1000231", 40013, 2, now),
                                    taskBoardOf(953, 711, "出院小结评分", "S03", "E1000588", 40020, 1, now),
                                    taskBoardOf(954, 712, "入院记录评分", "S01", "E1000712", 40031, 1, now),
                                    taskBoardOf(955, 721, "产后随访对话", "D05", "E2000101", 40102, 2, now)})},
    };
    linkResearchSubjects(research);
    // The subjects' copies of the enrolment plans carry their linked records.
    research["schedules"] = withSubjectCopies(Json::array({scheduleOf(901, 711, 71, 3101, 1, 1, now),
                                                           scheduleOf(902, 711, 71, 3101, 2, 0, now),
                                                           scheduleOf(903, 712, 71, 3102, 1, 2, now),
                                                           scheduleOf(904, 721, 72, 3103, 1, 1, now)}),
                                              research["subjects"]);
    addSubjectRecords(research, now);
    return research;
}

bool completeResearchSample(Json& research, qint64 nowMs) {
    if (!research.is_object() || research.contains("tasks")) {
        return false;
    }
    // Written before the subject screens' records joined the sample: it gains them, and its subjects
    // become the sample's, to which those records point.
    const Json fresh = standInResearchSample(nowMs);
    for (const auto& [key, value] : fresh.items()) {
        if (!research.contains(key)) {
            research[key] = value;
        }
    }
    research["subjects"] = fresh["subjects"];
    Json plans = Json::array();
    for (const Json& plan : listAt(research, "schedules")) {
        if (!at(plan, "parentId").is_number() || integerOf(plan, "parentId") == -1) {
            plans.push_back(plan);
        }
    }
    research["schedules"] = withSubjectCopies(plans, research["subjects"]);
    return true;
}

namespace {

// --- Access -------------------------------------------------------------------------------------

}  // namespace

namespace research_access {

bool isAdministrator(const StandInAccount& account) {
    return account.user.type == 0 || account.user.type == 1000;
}

// The accounts that may create and change groups: administrators and admitted researchers.
bool mayChangeGroups(const StandInAccount& account) {
    return isAdministrator(account) || (account.user.type == 100 && account.user.status == 1);
}

const Json& researchOf(const StandInBackend& backend) {
    return backend.research();
}

bool isMember(const Json& research, qint64 projectId, qint64 userId) {
    for (const Json& member : listAt(research, "members")) {
        if (integerOf(member, "projectId") == projectId && integerOf(member, "userId") == userId) {
            return true;
        }
    }
    return false;
}

bool sees(const Json& research, const StandInAccount& caller, qint64 projectId) {
    return isAdministrator(caller) || isMember(research, projectId, caller.user.userId);
}

Json projectById(const Json& research, qint64 projectId) {
    for (const Json& project : listAt(research, "projects")) {
        if (integerOf(project, "id") == projectId) {
            return project;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("项目不存在"));
}

// The project, when the caller may see it; 403 otherwise.
Json visibleProject(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId) {
    const Json project = projectById(researchOf(backend), projectId);
    if (!sees(researchOf(backend), caller, projectId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权访问该项目"));
    }
    return project;
}

// The accounts that may create projects and edit their own: administrators and admitted
// researchers, the same as for groups.
bool mayChangeProjects(const StandInAccount& account) {
    return mayChangeGroups(account);
}

// Member and group changes: members of the project and administrators only.
void requireProjectWrite(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId) {
    projectById(researchOf(backend), projectId);
    if (!sees(researchOf(backend), caller, projectId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权修改该项目"));
    }
}

QList<qint64> visibleProjectIds(const StandInBackend& backend, const StandInAccount& caller) {
    QList<qint64> ids;
    for (const Json& project : listAt(researchOf(backend), "projects")) {
        if (sees(researchOf(backend), caller, integerOf(project, "id"))) {
            ids << integerOf(project, "id");
        }
    }
    return ids;
}

std::optional<std::size_t> groupIndex(const Json& research, qint64 groupId) {
    const Json groups = listAt(research, "groups");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (integerOf(groups[i], "id") == groupId) {
            return i;
        }
    }
    return std::nullopt;
}

// The group, for a caller who may change it.
std::size_t writableGroup(const StandInBackend& backend, const StandInAccount& caller, qint64 groupId) {
    const auto index = groupIndex(researchOf(backend), groupId);
    if (!index) {
        StandInBackend::refuseRequest(404, QStringLiteral("分组不存在"));
    }
    if (!mayChangeGroups(caller)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权修改分组"));
    }
    requireProjectWrite(backend, caller, integerOf(researchOf(backend)["groups"][*index], "projectId"));
    return *index;
}

// The groups a record page may cover: the asked group or groups, within the caller's projects.
QList<qint64> pageGroups(const StandInBackend& backend, const StandInAccount& caller, const Json& query) {
    const QList<qint64> projects = visibleProjectIds(backend, caller);
    QList<qint64> asked;
    const qint64 groupId = at(query, "groupId").is_number() ? integerOf(query, "groupId") : -1;
    if (groupId >= 0) {
        asked << groupId;
    }
    for (const Json& id : listAt(query, "groupIds")) {
        if (id.is_number()) {
            asked << qint64(id.get<double>());
        }
    }
    QList<qint64> groups;
    for (const Json& group : listAt(researchOf(backend), "groups")) {
        const qint64 id = integerOf(group, "id");
        if (projects.contains(integerOf(group, "projectId")) && (asked.isEmpty() || asked.contains(id))) {
            groups << id;
        }
    }
    return groups;
}

Json pageOf(Json list, qint64 current, qint64 size) {
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        return a.value("createTime", Json(0)).get<double>() > b.value("createTime", Json(0)).get<double>();
    });
    current = std::max<qint64>(1, current);
    size = std::clamp<qint64>(size, 1, 200);
    Json slice = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(list.size()) && i < current * size; ++i) {
        slice.push_back(list[std::size_t(i)]);
    }
    return Json{{"page", {{"size", size}, {"total", list.size()}, {"current", current}}}, {"result", slice}};
}

qint64 nextId(const Json& list, qint64 floor) {
    qint64 next = floor;
    for (const Json& record : list) {
        next = std::max(next, integerOf(record, "id") + 1);
    }
    return next;
}

bool seesProject(const StandInBackend& backend, const StandInAccount& caller, qint64 projectId) {
    return sees(researchOf(backend), caller, projectId);
}

std::optional<qint64> projectOfGroup(const Json& research, qint64 groupId) {
    const auto index = groupIndex(research, groupId);
    return index ? std::optional(integerOf(research["groups"][*index], "projectId")) : std::nullopt;
}

std::size_t visibleSubject(const StandInBackend& backend, const StandInAccount& caller, SubjectKey key, qint64 id) {
    const Json& research = researchOf(backend);
    const Json subjects = listAt(research, "subjects");
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const qint64 own = key == SubjectKey::Record ? integerOf(subjects[i], "twinId") : integerOf(subjects[i], "userId");
        if (own != id) {
            continue;
        }
        const auto project = projectOfGroup(research, integerOf(subjects[i], "groupId"));
        if (!project || !sees(research, caller, *project)) {
            StandInBackend::refuseRequest(
                403, key == SubjectKey::Record ? QStringLiteral("无权查看该被试") : QStringLiteral("无权查看该被试的数据"));
        }
        return i;
    }
    StandInBackend::refuseRequest(404, QStringLiteral("被试不存在"));
}

qint64 nextTaskId(const Json& research) {
    qint64 next = 501;
    const Json& tasks = at(research, "tasks");
    if (tasks.is_object()) {
        for (const auto& [userId, list] : tasks.items()) {
            next = std::max(next, nextId(listAt(Json{{"l", list}}, "l"), next));
        }
    }
    return next;
}

}  // namespace research_access

namespace {

// Every record of `kind` ("details" or "simples") list `key` of the subjects in `groups`.
Json recordsOf(const StandInBackend& backend, const QList<qint64>& groups, const char* kind, const char* key) {
    Json records = Json::array();
    for (const Json& subject : listAt(researchOf(backend), "subjects")) {
        if (groups.contains(integerOf(subject, "groupId"))) {
            for (const Json& record : listAt(at(subject, kind), key)) {
                records.push_back(record);
            }
        }
    }
    return records;
}

const Json& subjectOf(const StandInBackend& backend, const StandInAccount& caller, const Json& query) {
    const qint64 userId = integerOf(query, "userId");
    const qint64 groupId = integerOf(query, "groupId");
    for (const Json& subject : researchOf(backend)["subjects"]) {
        if (integerOf(subject, "userId") == userId && integerOf(subject, "groupId") == groupId) {
            if (!pageGroups(backend, caller, Json{{"groupId", groupId}}).contains(groupId)) {
                StandInBackend::refuseRequest(403, QStringLiteral("无权查看该被试的数据"));
            }
            return subject;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("被试不存在"));
}

// --- Projects and groups ------------------------------------------------------------------------

Json projectList(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 edition = pathArgs(request, ResearchEndpoints::queryResearchProjectList).first();
    Json projects = Json::array();
    for (const Json& project : listAt(researchOf(backend), "projects")) {
        if (integerOf(project, "language") == edition && sees(researchOf(backend), caller, integerOf(project, "id"))) {
            Json listed = project;
            listed.erase("language");
            projects.push_back(std::move(listed));
        }
    }
    return projects;
}

Json projectDetail(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json project = visibleProject(backend, caller, integerOf(body(request), "projectId"));
    Json groups = Json::array();
    for (const Json& group : listAt(researchOf(backend), "groups")) {
        if (integerOf(group, "projectId") == integerOf(project, "id")) {
            groups.push_back(group);
        }
    }
    return Json{{"id", project["id"]},
                {"name", project["name"]},
                {"description", project["description"]},
                {"dutyMode", project["dutyMode"]},
                {"researchGroup", groups},
                {"startTime", project["startTime"]},
                {"endTime", project["endTime"]}};
}

Json taskGroups(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 status = integerOf(body(request), "status");
    const QList<qint64> projects = visibleProjectIds(backend, caller);
    Json groups = Json::array();
    for (const Json& group : listAt(researchOf(backend), "groups")) {
        if (projects.contains(integerOf(group, "projectId")) && (status < 0 || integerOf(group, "status") == status)) {
            groups.push_back(group);
        }
    }
    return groups;
}

// A group from the form's JSON: read through the group record, so that a wrong kind is a 400.
Json groupFromForm(const Json& form, Json group) {
    for (const auto& [key, value] : form.items()) {
        if (key == "subjectTags" || key == "researchTags") {
            QStringList tags;
            for (const Json& tag : listAt(form, key)) {
                tags << (tag.is_string() ? framework::toQString(tag.get<std::string>()) : QString());
            }
            group[key] = framework::toStdString(tags.join(u','));
        } else if (key != "id" && key != "userId" && key != "createTime") {
            group[key] = value;
        }
    }
    try {
        return framework::toJson(framework::fromJson<research::ResearchGroup>(group));
    } catch (const framework::JsonError& error) {
        StandInBackend::refuseRequest(400, QStringLiteral("分组格式错误: ") + error.message());
    }
}

void checkGroupFields(const Json& group) {
    const QString name = framework::toQString(at(group, "name").get<std::string>());
    if (name.trimmed().size() < 2 || name.size() > 20) {
        StandInBackend::refuseRequest(400, QStringLiteral("请输入正确的名称"));
    }
}

Json createGroup(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json form = body(request);
    if (!mayChangeGroups(caller)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权新增分组"));
    }
    // The group page makes scoring and dialogue task groups outside any project.
    if (!at(form, "projectId").is_null()) {
        requireProjectWrite(backend, caller, integerOf(form, "projectId"));
    }
    Json group = groupFromForm(form, framework::toJson(research::ResearchGroup{}));
    checkGroupFields(group);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    group["id"] = nextId(listAt(researchOf(backend), "groups"), 731);
    group["userId"] = caller.user.userId;
    group["status"] = 1;
    group["createTime"] = now;
    group["updateTime"] = now;
    backend.changeResearch([&](Json& research) { research["groups"].push_back(group); });
    return group;
}

Json updateGroup(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json form = body(request);
    const std::size_t index = writableGroup(backend, caller, integerOf(form, "id"));
    const Json stored = researchOf(backend)["groups"][index];
    if (at(form, "projectId").is_number() && integerOf(form, "projectId") != integerOf(stored, "projectId")) {
        StandInBackend::refuseRequest(400, QStringLiteral("分组不能移到其他项目"));
    }
    Json group = groupFromForm(form, stored);
    checkGroupFields(group);
    group["updateTime"] = QDateTime::currentMSecsSinceEpoch();
    backend.changeResearch([&](Json& research) { research["groups"][index] = group; });
    return group;
}

// Changes one field of a group the caller may change.
Json changeGroupField(StandInBackend& backend, const HttpRequest& request, const char* field, const char* from) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json query = body(request);
    const std::size_t index = writableGroup(backend, caller, integerOf(query, "id"));
    Json group = researchOf(backend)["groups"][index];
    const Json& value = at(query, from);
    if (value.is_null()) {
        StandInBackend::refuseRequest(400, QStringLiteral("参数 %1 格式错误").arg(QLatin1String(from)));
    }
    group[field] = value;
    backend.changeResearch([&](Json& research) { research["groups"][index] = group; });
    return group;
}

Json changeGroupName(StandInBackend& backend, const HttpRequest& request) {
    if (!at(body(request), "content").is_string()) {
        StandInBackend::refuseRequest(400, QStringLiteral("参数 content 格式错误"));
    }
    return changeGroupField(backend, request, "name", "content");
}

Json changeGroupStatus(StandInBackend& backend, const HttpRequest& request) {
    integerOf(body(request), "status");
    return changeGroupField(backend, request, "status", "status");
}

Json changeGroupDefault(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const std::size_t index = writableGroup(backend, caller, integerOf(body(request), "id"));
    const qint64 projectId = integerOf(researchOf(backend)["groups"][index], "projectId");
    Json chosen;
    backend.changeResearch([&](Json& research) {
        for (std::size_t i = 0; i < research["groups"].size(); ++i) {
            Json& group = research["groups"][i];
            if (integerOf(group, "projectId") == projectId) {
                group["selected"] = i == index;
            }
        }
        chosen = research["groups"][index];
    });
    return chosen;
}

// --- Members ------------------------------------------------------------------------------------

Json members(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 projectId = pathArgs(request, ResearchEndpoints::queryResearchMembers).first();
    visibleProject(backend, caller, projectId);
    Json list = Json::array();
    for (const Json& member : listAt(researchOf(backend), "members")) {
        if (integerOf(member, "projectId") == projectId) {
            list.push_back(member);
        }
    }
    return list;
}

Json addMember(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const QList<qint64> args = pathArgs(request, ResearchEndpoints::addResearchMember);
    if (args.size() != 2) {
        StandInBackend::refuseRequest(400, QStringLiteral("缺少参数"));
    }
    const qint64 projectId = args[0];
    const qint64 userId = args[1];
    requireProjectWrite(backend, caller, projectId);
    const StandInAccount* account = backend.data().findById(userId);
    if (account == nullptr || merchantOf(*account) != merchantOf(caller)) {
        StandInBackend::refuseRequest(404, QStringLiteral("账号不存在"));
    }
    if (isMember(researchOf(backend), projectId, userId)) {
        StandInBackend::refuseRequest(400, QStringLiteral("该账号已是项目成员"));
    }
    const Json member = memberOf(nextId(listAt(researchOf(backend), "members"), 801), userId, projectId, "", "",
                                 QDateTime::currentMSecsSinceEpoch());
    Json stored = member;
    stored["userName"] = framework::toStdString(account->user.nickName);
    stored["phone"] = framework::toStdString(account->user.phoneNumber.value_or(QString()));
    backend.changeResearch([&](Json& research) { research["members"].push_back(stored); });
    return stored;
}

Json deleteMember(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 memberId = pathArgs(request, ResearchEndpoints::deleteResearchMember).first();
    const Json list = listAt(researchOf(backend), "members");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (integerOf(list[i], "id") == memberId) {
            requireProjectWrite(backend, caller, integerOf(list[i], "projectId"));
            backend.changeResearch([&](Json& research) { research["members"].erase(i); });
            return 1;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("成员不存在"));
}

// --- Navigation ---------------------------------------------------------------------------------

Json schedule(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    const qint64 navId = pathArgs(request, ResearchEndpoints::queryResearchSchedule).first();
    if (integerOf(body(request), "id") != navId) {
        StandInBackend::refuseRequest(400, QStringLiteral("导航编号不一致"));
    }
    return listAt(at(researchOf(backend), "navigation"), std::to_string(navId));
}

Json navSimpleList(StandInBackend& backend, const HttpRequest& request) {
    backend.sessionOf(request);
    return listAt(at(researchOf(backend), "navOptions"),
                  std::to_string(pathArgs(request, Endpoints::queryNavSimpleList).first()));
}

// --- Subject records ----------------------------------------------------------------------------

// The short forms tell which resources of the group's tree already hold a record.
Json subjectDataSimple(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    integerOf(query, "jsonId");
    return at(subjectOf(backend, backend.sessionOf(request), query), "simples");
}

Json subjectDataDetail(StandInBackend& backend, const HttpRequest& request) {
    return at(subjectOf(backend, backend.sessionOf(request), body(request)), "details");
}

Json reportPage(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const QList<qint64> groups = pageGroups(backend, backend.sessionOf(request), query);
    return pageOf(recordsOf(backend, groups, "details", "reportList"), integerOf(query, "current"),
                  integerOf(query, "size"));
}

Json summaryPage(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const QList<qint64> groups = pageGroups(backend, backend.sessionOf(request), query);
    return pageOf(recordsOf(backend, groups, "simples", "summaryList"), integerOf(query, "current"),
                  integerOf(query, "size"));
}

Json quizPage(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const QList<qint64> groups = pageGroups(backend, backend.sessionOf(request), query);
    return pageOf(recordsOf(backend, groups, "simples", "quizList"), integerOf(query, "current"),
                  integerOf(query, "size"));
}

bool within(const Json& record, const Json& query) {
    const double time = record.value("createTime", Json(0)).get<double>();
    return time >= double(integerOf(query, "startTime")) && time <= double(integerOf(query, "endTime"));
}

Json summaryDetailList(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const QList<qint64> groups = pageGroups(backend, backend.sessionOf(request), query);
    Json list = Json::array();
    for (const Json& summary : recordsOf(backend, groups, "details", "summaryList")) {
        if (within(summary, query)) {
            list.push_back(summary);
        }
    }
    return list;
}

Json quizDetailList(StandInBackend& backend, const HttpRequest& request) {
    const Json query = body(request);
    const qint64 groupId = integerOf(query, "groupId");
    if (!pageGroups(backend, backend.sessionOf(request), query).contains(groupId)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权查看该分组的数据"));
    }
    Json detail = at(at(researchOf(backend), "quizDetails"), std::to_string(groupId));
    if (detail.is_null()) {
        return Json{{"userQuizList", Json::array()}, {"questionList", Json::array()}, {"dimList", Json::array()}};
    }
    Json quizzes = Json::array();
    for (const Json& quiz : detail["userQuizList"]) {
        if (within(quiz, query)) {
            quizzes.push_back(quiz);
        }
    }
    detail["userQuizList"] = quizzes;
    return detail;
}

// --- Project forms ------------------------------------------------------------------------------

void checkProjectFields(const Json& form) {
    const auto textOf = [&](const char* key) {
        const Json& value = at(form, key);
        return value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
    };
    const QString name = textOf("name");
    if (name.trimmed().size() < 2 || name.size() > 20) {
        StandInBackend::refuseRequest(400, QStringLiteral("请输入正确的名称"));
    }
    const QString description = textOf("description");
    if (description.trimmed().size() < 2 || description.size() > 500) {
        StandInBackend::refuseRequest(400, QStringLiteral("请输入正确的描述"));
    }
    const qint64 start = integerOf(form, "startTime");
    const qint64 end = integerOf(form, "endTime");
    if (end < start) {
        StandInBackend::refuseRequest(400, QStringLiteral("截止时间不能早于开始时间"));
    }
    const qint64 mode = at(form, "dutyMode").is_number() ? integerOf(form, "dutyMode") : 0;
    if (mode != 0 && mode != 1) {
        StandInBackend::refuseRequest(400, QStringLiteral("随访模式错误"));
    }
}

Json projectFields(const Json& form, Json project) {
    for (const char* key : {"name", "description", "dutyMode", "startTime", "endTime"}) {
        if (!at(form, key).is_null()) {
            project[key] = form[key];
        }
    }
    return project;
}

Json createProject(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    if (!mayChangeProjects(caller)) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权新增项目"));
    }
    const Json form = body(request);
    checkProjectFields(form);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 id = nextId(listAt(researchOf(backend), "projects"), 73);
    Json project = projectFields(form, projectOf(id, "", "", 0, now));
    project["userId"] = caller.user.userId;
    project["createTime"] = now;
    project["language"] = at(form, "language").is_number() ? integerOf(form, "language") : kEdition;
    const qint64 memberId = nextId(listAt(researchOf(backend), "members"), 804);
    const Json member = memberOf(memberId, caller.user.userId, id,
                                 caller.user.nickName.toUtf8().constData(),
                                 caller.user.phoneNumber.value_or(QString()).toUtf8().constData(), now);
    backend.changeResearch([&](Json& research) {
        research["projects"].push_back(project);
        // The maker sees the project from the start.
        research["members"].push_back(member);
    });
    return id;
}

Json updateProject(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const Json form = body(request);
    const qint64 id = integerOf(form, "id");
    const Json stored = projectById(researchOf(backend), id);
    // Administrators edit every project; others their own, as members, with the edit right.
    const bool own = integerOf(stored, "userId") == caller.user.userId && mayChangeProjects(caller) &&
                     isMember(researchOf(backend), id, caller.user.userId);
    if (!isAdministrator(caller) && !own) {
        StandInBackend::refuseRequest(403, QStringLiteral("无权修改该项目"));
    }
    checkProjectFields(form);
    const Json project = projectFields(form, stored);
    backend.changeResearch([&](Json& research) {
        for (Json& entry : research["projects"]) {
            if (integerOf(entry, "id") == id) {
                entry = project;
            }
        }
    });
    return id;
}

// --- Task items of a group --------------------------------------------------------------------

Json taskBoards(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 groupId = pathArgs(request, client::GroupTaskApi::queryGroupTaskBoards).first();
    const auto index = groupIndex(researchOf(backend), groupId);
    if (!index) {
        StandInBackend::refuseRequest(404, QStringLiteral("分组不存在"));
    }
    visibleProject(backend, caller, integerOf(researchOf(backend)["groups"][*index], "projectId"));
    Json list = Json::array();
    for (const Json& board : listAt(researchOf(backend), "taskBoards")) {
        if (integerOf(board, "groupId") == groupId) {
            list.push_back(board);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        return integerOf(a, "createTime") > integerOf(b, "createTime");
    });
    return list;
}

Json deleteTaskBoard(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 id = pathArgs(request, client::GroupTaskApi::deleteGroupTaskBoard).first();
    const Json boards = listAt(researchOf(backend), "taskBoards");
    const auto found = std::find_if(boards.begin(), boards.end(), [&](const Json& b) { return integerOf(b, "id") == id; });
    if (found == boards.end()) {
        StandInBackend::refuseRequest(404, QStringLiteral("任务不存在"));
    }
    writableGroup(backend, caller, integerOf(*found, "groupId"));
    backend.changeResearch([&](Json& research) {
        Json kept = Json::array();
        for (const Json& board : research["taskBoards"]) {
            if (integerOf(board, "id") != id) {
                kept.push_back(board);
            }
        }
        research["taskBoards"] = std::move(kept);
    });
    return 1;
}

// --- Dashboard figures and subject activity ---------------------------------------------------

Json statistic(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 edition = pathArgs(request, ResearchEndpoints::researchStatistic).first();
    const Json& research = researchOf(backend);
    research::ResearchStatistic figures;
    figures.groupIds.clear();
    for (const Json& project : listAt(research, "projects")) {
        if (integerOf(project, "language") == edition && sees(research, caller, integerOf(project, "id"))) {
            ++figures.projectCount;
            for (const Json& group : listAt(research, "groups")) {
                if (integerOf(group, "projectId") == integerOf(project, "id")) {
                    ++figures.groupCount;
                    figures.groupIds << integerOf(group, "id");
                }
            }
        }
    }
    for (const Json& subject : listAt(research, "subjects")) {
        if (figures.groupIds.contains(integerOf(subject, "groupId"))) {
            ++figures.subjectCount;
            const Json& details = at(subject, "details");
            figures.quizCount += qint64(listAt(details, "quizList").size());
            figures.summaryCount += qint64(listAt(details, "summaryList").size());
        }
    }
    figures.quizLineItems = dailyCountLine(recordsOf(backend, figures.groupIds, "simples", "quizList"), backend.now());
    figures.summaryLineItems =
        dailyCountLine(recordsOf(backend, figures.groupIds, "simples", "summaryList"), backend.now());
    return framework::toJson(figures);
}

Json refreshActivity(StandInBackend& backend, const HttpRequest& request) {
    const StandInAccount& caller = backend.sessionOf(request);
    const qint64 id = integerOf(body(request), "id");
    for (const Json& subject : listAt(researchOf(backend), "subjects")) {
        if (integerOf(subject, "userId") == id) {
            if (!pageGroups(backend, caller, Json{{"groupId", integerOf(subject, "groupId")}})
                     .contains(integerOf(subject, "groupId"))) {
                StandInBackend::refuseRequest(403, QStringLiteral("无权查看该被试的数据"));
            }
            return 1;
        }
    }
    StandInBackend::refuseRequest(404, QStringLiteral("被试不存在"));
}

}  // namespace

QList<qint64> visibleResearchGroups(const StandInBackend& backend, const StandInAccount& caller) {
    return pageGroups(backend, caller, Json::object());
}

void installResearchRoutes(StandInBackend& backend, RestGateway& gateway) {
    const CatalogueRoute routes[] = {
        {"GET", below(ResearchEndpoints::queryResearchProjectList), &projectList},
        {"POST", ResearchEndpoints::queryResearchProjectDetail.path(), &projectDetail},
        {"POST", ResearchEndpoints::queryResearchTaskGroup.path(), &taskGroups},
        {"POST", ResearchEndpoints::createResearchGroup.path(), &createGroup},
        {"POST", ResearchEndpoints::updateResearchGroup.path(), &updateGroup},
        {"POST", ResearchEndpoints::changeGroupName.path(), &changeGroupName},
        {"POST", ResearchEndpoints::changeTaskGroupStatus.path(), &changeGroupStatus},
        {"POST", ResearchEndpoints::changeTaskGroupDefault.path(), &changeGroupDefault},
        {"GET", below(ResearchEndpoints::queryResearchMembers), &members},
        {"GET", below(ResearchEndpoints::addResearchMember), &addMember},
        {"DELETE", below(ResearchEndpoints::deleteResearchMember), &deleteMember},
        {"POST", below(ResearchEndpoints::queryResearchSchedule), &schedule},
        {"POST", ResearchEndpoints::querySubjectDataSimple.path(), &subjectDataSimple},
        {"POST", ResearchEndpoints::querySubjectDataDetail.path(), &subjectDataDetail},
        {"POST", ResearchEndpoints::querySubjectReportPage.path(), &reportPage},
        {"POST", ResearchEndpoints::querySubjectSummaryPage.path(), &summaryPage},
        {"POST", ResearchEndpoints::querySubjectQuizPage.path(), &quizPage},
        {"POST", ResearchEndpoints::querySubjectSummaryDetailList.path(), &summaryDetailList},
        {"POST", ResearchEndpoints::querySubjectQuizDetailList.path(), &quizDetailList},
        {"GET", below(Endpoints::queryNavSimpleList), &navSimpleList},
        {"POST", ResearchEndpoints::createResearchProject.path(), &createProject},
        {"POST", ResearchEndpoints::updateResearchProject.path(), &updateProject},
        {"GET", below(client::GroupTaskApi::queryGroupTaskBoards), &taskBoards},
        {"DELETE", below(client::GroupTaskApi::deleteGroupTaskBoard), &deleteTaskBoard},
        {"GET", below(ResearchEndpoints::researchStatistic), &statistic},
        {"POST", ResearchEndpoints::refreshSubjectActivity.path(), &refreshActivity},
    };
    installRoutes(backend, gateway, routes);
    installScheduleRoutes(backend, gateway);
}

}  // namespace qd::test
