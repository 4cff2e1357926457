#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/models/subject_data_details.h"
#include "client/models/subject_data_simples.h"
#include "client/models/task_schedule_log.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/models/account/user_permissions.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "framework/storage/atomic_file.h"
#include "models/api/subject_api.h"
#include "models/item/item_records.h"
#include "models/research/user_quiz_detail.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_report.h"
#include "models/api/subject_api.h"
#include "models/research/user_subject.h"
#include "models/research/user_summary_simple.h"
#include "models/user/user_summary.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"
#include "research/models/task_schedule.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace qd::test {
namespace {

using framework::Json;

// The research sample read through the project page's clients, as the page reads it.
class StandInResearch : public ::testing::Test {
protected:
    StandInResearch() : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        dataFile = dir.filePath(QStringLiteral("stand-in.json"));
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::languageType = 1;
        backend = std::make_unique<StandInBackend>(settings, dataFile);
        backend->install(gateway);
    }
    ~StandInResearch() override {
        framework::Endpoints::baseUrl = savedRest_;
        framework::Config::languageType = 1;
    }

    framework::UserPermissions signInAs(const char* phone) {
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        framework::AuthApi auth(dio, apiSettings);
        tokens->token = runTask(auth.loginByPwd(QString::fromLatin1(phone), settings.samplePassword, 100, true, {}, {})).token;
        return runTask(auth.queryMyPermission());
    }
    QList<qint64> projectIds() {
        QList<qint64> ids;
        for (const auto& project : runTask(projects.queryResearchProjectList())) {
            ids << project.id;
        }
        return ids;
    }

    QTemporaryDir dir;
    QString dataFile;
    FakeClock clock;
    StandInSettings settings;
    RestGateway gateway;
    std::unique_ptr<StandInBackend> backend;
    std::shared_ptr<HeldToken> tokens = std::make_shared<HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<DiscardedLog>()));
    client::ProjectApi projects{dio};
    client::ResearchApi research{dio};
    client::ItemApi items{dio};

private:
    QString savedRest_;
};

constexpr auto kResearcher = "13800000001";
constexpr auto kTrial = "13800000002";
constexpr auto kAdmin = "13800000005";

TEST_F(StandInResearch, EverySampleReadsThroughTheClients) {
    signInAs(kResearcher);
    const auto list = runTask(projects.queryResearchProjectList());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].dutyMode, 0);
    EXPECT_EQ(list[1].dutyMode, 1);
    const research::ResearchProjectDetail detail = runTask(projects.queryResearchProjectDetail(71));
    ASSERT_EQ(detail.researchGroup.size(), 3);
    EXPECT_EQ(detail.researchGroup[0].phases, "0W,2W,1M,3M");
    EXPECT_EQ(detail.researchGroup[2].status, 0) << "one group is switched off";
    EXPECT_EQ(runTask(projects.queryResearchGroups(1)).size(), 4);
    EXPECT_EQ(runTask(projects.queryResearchGroups(-1)).size(), 5);
    EXPECT_EQ(runTask(projects.queryResearchSchedule(3101)).first().list.size(), 2);
    EXPECT_TRUE(runTask(projects.queryResearchSchedule(3103)).last().list.isEmpty());
    EXPECT_EQ(runTask(projects.queryResearchMembers(71)).size(), 2);
    EXPECT_EQ(runTask(items.queryNavSimpleList(11)).size(), 3);
    EXPECT_EQ(runTask(items.queryNavSimpleList(12)).first().name, "汉密尔顿他评");

    const auto quizzes = runTask(research.querySubjectQuizPage(1, 12, 711));
    EXPECT_GT(quizzes.total(), 0);
    const auto summaries = runTask(research.querySubjectSummaryPage(1, 100));
    EXPECT_EQ(summaries.total(), 30) << "thirty subjects, one summary each";
    EXPECT_GT(runTask(research.querySubjectReportPage(1, 712)).total(), 0);
    EXPECT_EQ(runTask(projects.querySubjectDataDetail(5001, 5001, 711)).quizList.size(), 1);
    EXPECT_FALSE(runTask(projects.querySubjectDataSimple(5001, 5001, 711, 3101)).isEmpty());
    EXPECT_EQ(runTask(research.queryUserQuizDetailList(1, 0, clock.nowMs() + 86'400'000, 711)).dimList.isEmpty(), false);
    EXPECT_FALSE(runTask(research.queryUserSummaryDetailList(1, 0, clock.nowMs() + 86'400'000, 711)).isEmpty());
    const auto plans = runTask(research.queryTaskSchedulePage(1, 711, 11));
    ASSERT_EQ(plans.total(), 2);
    EXPECT_TRUE(runTask(research.taskScheduleStatusChange(plans.result->first().id, 2)));
    EXPECT_EQ(runTask(research.queryTaskSchedulePage(1, 711, 11)).result->first().status, 2);
    EXPECT_EQ(runTask(research.runTaskScheduleTest(901)).size(), 3);
}

TEST_F(StandInResearch, AnotherEditionHasNoProjects) {
    signInAs(kResearcher);
    framework::Config::languageType = 9;
    EXPECT_TRUE(runTask(projects.queryResearchProjectList()).isEmpty());
}

TEST_F(StandInResearch, GroupRightsFollowTheAccount) {
    struct Case {
        const char* phone;
        bool groups;
    };
    for (const Case& c : {Case{kResearcher, true}, Case{kTrial, false}, Case{kAdmin, true}}) {
        const framework::UserPermissions permissions = signInAs(c.phone);
        EXPECT_EQ(permissions.permissions.value("group:create", false), c.groups) << c.phone;
        EXPECT_EQ(permissions.permissions.value("group:edit", false), c.groups) << c.phone;
    }
}

TEST_F(StandInResearch, GroupsAreMadeAndChangedOnlyByThoseAllowed) {
    const QString form = R"({"name":"新分组","description":"描述","numPrefix":"","subjectNavId":3101,"researchNavId":-1,)"
                         R"("scope":1,"type":3,"projectId":71,"subjectTags":["甲","乙"],"researchTags":["研究者标签"],)"
                         R"("showHealthy":1,"pushWithMsg":0,"autoNum":false,"phases":"0W,2W"})";
    signInAs(kTrial);
    EXPECT_EQ(refusalOf(projects.createResearchGroup(form)), "无权新增分组");
    EXPECT_EQ(refusalOf(projects.changeResearchGroupStatus(711, 0)), "无权修改分组");

    signInAs(kResearcher);
    const research::ResearchGroup made = runTask(projects.createResearchGroup(form));
    EXPECT_EQ(made.subjectTags, "甲,乙");
    EXPECT_EQ(made.projectId, 71);
    EXPECT_EQ(runTask(projects.changeGroupName(made.id, "改名后")).name, "改名后");
    EXPECT_EQ(runTask(projects.changeResearchGroupStatus(made.id, 0)).status, 0);
    EXPECT_TRUE(runTask(projects.changeResearchGroupDefault(made.id)).selected);
    QString moved = form;
    moved.replace(QStringLiteral("\"projectId\":71"), QStringLiteral("\"projectId\":72,\"id\":%1").arg(made.id));
    EXPECT_EQ(refusalOf(projects.updateResearchGroup(moved)), "分组不能移到其他项目");
    EXPECT_EQ(refusalOf(projects.createResearchGroup(R"({"name":"x","projectId":71})")), "请输入正确的名称");
}

TEST_F(StandInResearch, NonMembersSeeAndChangeNothingOfAProject) {
    signInAs(kTrial);  // a member of project 71 only
    EXPECT_EQ(projectIds(), QList<qint64>{71});
    EXPECT_EQ(refusalOf(projects.queryResearchProjectDetail(72)), "无权访问该项目");
    EXPECT_EQ(refusalOf(projects.queryResearchMembers(72)), "无权访问该项目");
    EXPECT_EQ(refusalOf(projects.addResearchMembers(72, 1002)), "无权修改该项目");
    EXPECT_EQ(refusalOf(projects.deleteResearchMembers(803)), "无权修改该项目");
    // "userId" -1 pages cover the caller's projects only, also when another project's group is asked.
    const auto all = runTask(research.querySubjectSummaryPage(1, 100));
    for (const auto& summary : *all.result) {
        EXPECT_TRUE(summary.groupId == 711 || summary.groupId == 712 || summary.groupId == 713) << summary.groupId;
    }
    EXPECT_EQ(runTask(research.querySubjectQuizPage(1, 100, 721)).total(), 0);
    EXPECT_EQ(refusalOf(projects.querySubjectDataDetail(5003, 5003, 721)), "无权查看该被试的数据");

    signInAs(kAdmin);
    EXPECT_EQ(projectIds(), (QList<qint64>{71, 72})) << "administrators see every project";
}

TEST_F(StandInResearch, MembersAreAddedOnceAndRemovedByTheirRecord) {
    signInAs(kResearcher);
    const research::ResearchMember added = runTask(projects.addResearchMembers(72, 1005));
    EXPECT_EQ(added.userName, "系统管理员");
    EXPECT_EQ(refusalOf(projects.addResearchMembers(72, 1005)), "该账号已是项目成员");
    EXPECT_EQ(refusalOf(projects.addResearchMembers(72, 4242)), "账号不存在");
    EXPECT_EQ(runTask(projects.deleteResearchMembers(added.id)), 1);
    EXPECT_EQ(runTask(projects.queryResearchMembers(72)).size(), 1);
    EXPECT_EQ(refusalOf(projects.deleteResearchMembers(added.id)), "成员不存在");
}

TEST_F(StandInResearch, AFirstVersionFileKeepsItsAccountsAndGainsTheSample) {
    backend.reset();
    Json data = framework::parseJson(QByteArrayView(framework::readFile(dataFile)));
    EXPECT_EQ(data["version"], 2);
    data.erase("research");
    data["version"] = 1;
    data["accounts"][0]["user"]["nickName"] = "改过的昵称";
    framework::writeFileAtomically(dataFile, QByteArray::fromStdString(data.dump()));

    backend = std::make_unique<StandInBackend>(settings, dataFile);
    backend->install(gateway);
    EXPECT_EQ(backend->data().accounts.first().user.nickName, "改过的昵称");
    signInAs(kResearcher);
    EXPECT_EQ(projectIds().size(), 2);
    const Json written = framework::parseJson(QByteArrayView(framework::readFile(dataFile)));
    EXPECT_EQ(written["version"], 2);
    EXPECT_TRUE(written.contains("research")) << "the sample is written back";
}

TEST_F(StandInResearch, PlansAreKeptPerGroupNode) {
    signInAs(kResearcher);
    const auto existing = runTask(research.queryTaskSchedule(711, 3101, 1));
    ASSERT_TRUE(existing && existing->taskConfig);
    EXPECT_EQ(existing->taskConfig->id, 901);
    EXPECT_FALSE(runTask(research.queryTaskSchedule(712, 3102, 9))) << "a node without a plan has none";
    EXPECT_TRUE(runTask(research.taskScheduleCreate(
        R"({"groupId":712,"jsonId":3102,"nodeId":9,"flowType":1,"type":1,"productLine":1,"status":0,"executeType":2})")));
    const auto made = runTask(research.queryTaskSchedule(712, 3102, 9));
    ASSERT_TRUE(made && made->taskConfig);
    EXPECT_EQ(made->taskConfig->executeType, 2);
    EXPECT_EQ(made->taskConfig->projectId, 71);
    EXPECT_TRUE(runTask(research.taskScheduleUpdate(
        QStringLiteral(R"({"id":%1,"groupId":721,"executeType":1})").arg(made->taskConfig->id))));
    const auto read = runTask(research.getTaskSchedule(made->taskConfig->id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->executeType, 1);
    EXPECT_EQ(read->groupId, 712) << "a plan stays with its group";
    EXPECT_FALSE(runTask(research.getTaskSchedule(4242)));

    signInAs(kTrial);
    EXPECT_EQ(refusalOf(research.taskScheduleUpdate(R"({"id":901,"executeType":2})")), "无权修改分组");
}

TEST_F(StandInResearch, ProjectsAreMadeByThoseAllowedAndCounted) {
    signInAs(kResearcher);
    const qint64 made = runTask(projects.createResearchProject(
        R"({"name":"睡眠干预研究","description":"八周","dutyMode":1,"startTime":1000,"endTime":2000,"language":1})"));
    EXPECT_EQ(projectIds(), (QList<qint64>{71, 72, made})) << "the maker is a member at once";
    EXPECT_EQ(refusalOf(projects.createResearchProject(
                  R"({"name":"x","description":"八周","dutyMode":0,"startTime":1,"endTime":2,"language":1})")),
              "请输入正确的名称");
    EXPECT_EQ(runTask(projects.updateResearchProject(QStringLiteral(
                  R"({"id":%1,"name":"睡眠干预二期","description":"八周","dutyMode":0,"startTime":1000,"endTime":3000})")
                                                         .arg(made))),
              made);
    const research::ResearchStatistic figures = runTask(research.researchStatistic());
    EXPECT_EQ(figures.projectCount, 3);
    EXPECT_EQ(figures.groupCount, 5);
    EXPECT_EQ(figures.subjectCount, 30);
    EXPECT_EQ(runTask(research.refreshSubjectActivity(5001)), 1);

    signInAs(kTrial);
    EXPECT_EQ(runTask(research.researchStatistic()).projectCount, 1);
    EXPECT_EQ(refusalOf(research.refreshSubjectActivity(5003)), "无权查看该被试的数据");
}

TEST_F(StandInResearch, RecentRecordsLeadToTheirSubjectsForMembersOfTheirProject) {
    signInAs(kResearcher);
    const auto answers = runTask(research.querySubjectQuizPage(1, 10, -1, {711}));
    ASSERT_TRUE(answers.isNotEmpty());
    const models::UserQuizSimple& answer = answers.result->first();
    models::SubjectApi subjects(dio);
    const models::UserSubject subject = runTask(subjects.querySubjectById(answer.twinId));
    EXPECT_EQ(subject.id, answer.twinId);
    EXPECT_EQ(subject.name, answer.twinName);
    EXPECT_EQ(subject.groupId, 711);
    EXPECT_EQ(subject.researchId, 71);
    EXPECT_EQ(subject.projectName, "青少年抑郁随访研究");
    EXPECT_TRUE(subject.subjectNum->startsWith("MDD"));
    EXPECT_EQ(refusalOf(subjects.querySubjectById(4001)), "被试不存在") << "the sample's subjects only";

    const auto entries = runTask(research.querySubjectSummaryPage(1, 10, -1, {721}));
    ASSERT_TRUE(entries.isNotEmpty());
    const qint64 otherProject = *entries.result->first().archiveId;
    EXPECT_EQ(runTask(subjects.querySubjectById(otherProject)).researchId, 72);
    signInAs(kTrial);
    EXPECT_EQ(refusalOf(subjects.querySubjectById(otherProject)), "无权查看该被试") << "no member of project 72";
}

TEST_F(StandInResearch, TheFiguresCountTheLastSevenDays) {
    signInAs(kResearcher);
    const research::ResearchStatistic figures = runTask(research.researchStatistic());
    ASSERT_EQ(figures.quizLineItems.size(), 7);
    ASSERT_EQ(figures.summaryLineItems.size(), 7);
    const QDate today = QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date();
    const auto answers = runTask(research.querySubjectQuizPage(1, 200, -1, figures.groupIds));
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i - 6);
        qint64 made = 0;
        for (const auto& answer : *answers.result) {
            made += QDateTime::fromMSecsSinceEpoch(answer.createTime).date() == day ? 1 : 0;
        }
        EXPECT_EQ(figures.quizLineItems[i].index, i);
        EXPECT_EQ(figures.quizLineItems[i].date, day.toString("MM-dd"));
        EXPECT_EQ(figures.quizLineItems[i].count, made) << i;
    }

    framework::Config::languageType = 2;
    const research::ResearchStatistic none = runTask(research.researchStatistic());
    EXPECT_EQ(none.projectCount, 0);
    EXPECT_TRUE(none.groupIds.isEmpty()) << "no groups: an empty list, not the record's default";
}

TEST_F(StandInResearch, SubjectsAreHandedToAnotherAccountOfTheMerchant) {
    signInAs(kResearcher);
    const models::UserSubject assisted = runTask(research.updateAssistantId(6001, 1002));
    EXPECT_EQ(assisted.assistantId, 1002);
    EXPECT_EQ(assisted.assistantName, "试用研究员");
    EXPECT_EQ(runTask(research.updateResearchId(6001, 1005)).researchName, "系统管理员");
    EXPECT_EQ(refusalOf(research.updateAssistantId(6001, 4242)), "账号不存在");
    EXPECT_EQ(refusalOf(research.updateAssistantId(4242, 1002)), "被试不存在");
}

TEST_F(StandInResearch, EnrolmentPlansHaveACopyPerSubject) {
    signInAs(kResearcher);
    // Plan 902 starts from enrolment; group 711 holds every fourth of the thirty subjects.
    const auto copies = runTask(research.queryTaskSchedulePage(1, 711, 11, 902));
    ASSERT_EQ(copies.total(), 8);
    for (const research::TaskSchedule& copy : *copies.result) {
        ASSERT_TRUE(copy.userSubject);
        EXPECT_EQ(copy.userSubject->groupId, 711);
        EXPECT_EQ(copy.userId, copy.userSubject->userId);
    }
    EXPECT_EQ(runTask(research.queryTaskSchedulePage(1, 711, 11, 901)).total(), 0) << "a same-day plan has none";

    // Starting the group plan starts its copies; a new enrolment plan gets its copies at once.
    EXPECT_TRUE(runTask(research.taskScheduleStatusChange(902, 1)));
    EXPECT_EQ(runTask(research.queryTaskSchedulePage(1, 711, 11, 902)).result->first().status, 1);
    EXPECT_TRUE(runTask(research.taskScheduleCreate(
        R"({"taskConfig":{"planStartDay":"1","planEndDay":"7","groupId":712,"jsonId":3102,"nodeId":5,"flowType":26,)"
        R"("type":3,"executeType":1,"timeType":1,"productLine":1,"total":1},"pushConfig":null,"productLine":1})")));
    const auto made = runTask(research.queryTaskSchedule(712, 3102, 5));
    ASSERT_TRUE(made && made->taskConfig);
    EXPECT_EQ(made->taskConfig->planEndDay, 7) << "typed day numbers are read as numbers";
    EXPECT_EQ(runTask(research.queryTaskSchedulePage(1, 712, 11, made->taskConfig->id)).total(), 8);

    // The editor's subject page of a research group.
    models::SubjectApi subjects(dio);
    const auto page = runTask(subjects.querySubjectPage(1, 711, {}, -1, false, -1, 20));
    EXPECT_EQ(page.total(), 8);
    EXPECT_FALSE(page.result->first().name.isEmpty());
}

TEST_F(StandInResearch, TestRunsFollowTheRule) {
    signInAs(kResearcher);
    const QList<client::TaskScheduleLog> logs = runTask(research.runTaskScheduleTest(901));
    ASSERT_EQ(logs.size(), 3);
    EXPECT_FALSE(logs[0].anotherDay);
    EXPECT_TRUE(logs[1].anotherDay);
    // 901: one push a day between 08:00 and 20:00, valid without limit.
    ASSERT_FALSE(logs[0].logs.isEmpty());
    const QString first = logs[0].logs.first();
    EXPECT_TRUE(first.contains(QStringLiteral("《入组评估》"))) << first.toStdString();
    const QTime at = QTime::fromString(first.mid(2, 5), QStringLiteral("HH:mm"));
    ASSERT_TRUE(at.isValid()) << first.toStdString();
    EXPECT_GE(at, QTime(8, 0));
    EXPECT_LT(at, QTime(20, 0));
    // 902 repeats: pushed once, on the first day only.
    const QList<client::TaskScheduleLog> loop = runTask(research.runTaskScheduleTest(902));
    EXPECT_TRUE(loop[0].logs.first().contains(QStringLiteral("常驻任务")));
    EXPECT_EQ(loop[1].logs.first(), QStringLiteral("循环任务仅下发一次，今日无新任务"));
}

TEST_F(StandInResearch, DispatchesBecomeTasksAndOutsidersAreRefused) {
    signInAs(kResearcher);
    const Json dispatch{{"groupId", 711}, {"jsonId", 310110}, {"flowType", 4},        {"parentId", 3101},
                        {"nodeId", 31011}, {"taskExecuteType", 1}, {"aliveTime", 1'800'000}, {"pushWithMsg", 0},
                        {"productLine", 1}, {"taskCanRepeat", 1}};
    const QString url = framework::Endpoints::distributeUserGroupTask.url();
    EXPECT_EQ(runTask(dio->post(url, dispatch))["data"], "success");
    // The first subject of group 711 (user 5001) got the task.
    const Json tasks = backend->research()["tasks"]["5001"];
    ASSERT_TRUE(tasks.is_array());
    EXPECT_EQ(tasks.back()["groupId"], 711);
    EXPECT_EQ(tasks.back()["nodeId"], 31011);

    signInAs(kTrial);  // a member of project 71 only
    Json other = dispatch;
    other["groupId"] = 721;
    EXPECT_EQ(refusalOf(dio->post(url, other)), "无权向该课题组下发任务");
    EXPECT_EQ(refusalOf(research.taskScheduleStatusChange(904, 1)), "无权修改该项目");
    EXPECT_EQ(refusalOf(research.runTaskScheduleTest(904)), "无权修改该项目");
}

// A subject as an endpoint names it: by user id, by subject record id, or both (-1: not named).
struct Seen {
    qint64 userId = -1;
    qint64 recordId = -1;
};

// One endpoint: the call, where its subjects are in the reply's data, and which of their members
// name them (JSON pointers; empty when the endpoint does not give that id).
struct EndpointRow {
    const char* name;
    std::function<Json()> call;
    const char* list;
    const char* userKey;
    const char* recordKey;
};

qint64 idAt(const Json& item, const char* pointer) {
    if (*pointer == '\0') {
        return -1;
    }
    const Json::json_pointer at(pointer);
    return item.contains(at) && item[at].is_number() ? qint64(item[at].get<double>()) : -1;
}

QList<Seen> seenIn(const Json& data, const EndpointRow& row) {
    const Json::json_pointer at(row.list);
    const Json& found = data.contains(at) ? data[at] : Json();
    const Json items = found.is_array() ? found : Json::array({found});
    QList<Seen> seen;
    for (const Json& item : items) {
        Seen subject{idAt(item, row.userKey), idAt(item, row.recordKey)};
        // A device worn by nobody names no subject.
        if (subject.userId > 0 || subject.recordId > 0) {
            seen << subject;
        }
    }
    return seen;
}

// Every subject any endpoint of the stand-in hands out is one of the research sample's: its group
// and project exist, and a member of that project finds it on the research pages.
TEST_F(StandInResearch, EverySubjectAnEndpointGivesIsTheSamplesAndOnItsResearchPages) {
    const Json page{{"current", 1}, {"size", 200}};
    using framework::Endpoints;
    using framework::ResearchEndpoints;
    const auto signInAs = [this](qint64 userId) {
        for (const auto& account : StandInBackend::sampleAccounts()) {
            if (account.userId == userId) {
                this->signInAs(account.phone);
            }
        }
    };
    const auto post = [this](const framework::Endpoint& endpoint, Json body) {
        return [this, url = endpoint.url(), body] { return runTask(dio->post(url, body)); };
    };
    const auto get = [this](const QString& url) { return [this, url] { return runTask(dio->get(url)); }; };
    const qint64 reportId = backend->research()["reports"][0]["id"].get<qint64>();
    const Json dispatch{{"groupId", 711},         {"jsonId", 310110},  {"flowType", 4},        {"parentId", 3101},
                        {"nodeId", 31011},         {"taskExecuteType", 1}, {"aliveTime", 1'800'000}, {"pushWithMsg", 0},
                        {"productLine", 1},        {"taskCanRepeat", 1}};
    const EndpointRow rows[] = {
        {"rings", post(Endpoints::queryDevicePage, Json{{"current", 1}, {"size", 50}, {"type", 1}, {"keyword", ""}}),
         "/data/result", "/userId", ""},
        {"bands", post(Endpoints::queryDevicePage, Json{{"current", 1}, {"size", 50}, {"type", 2}, {"keyword", ""}}),
         "/data/result", "/userId", ""},
        {"device history", get(Endpoints::queryDeviceHistory.url() + QStringLiteral("/5001")), "/data", "/userId", ""},
        {"subject page",
         post(ResearchEndpoints::querySubjectPage, Json{{"current", 1}, {"size", 100}, {"groupId", -1}, {"projectId", -1}}),
         "/data/result", "/userId", "/id"},
        {"subject by id", get(ResearchEndpoints::querySubjectById.url() + QStringLiteral("/6001")), "/data", "/userId",
         "/id"},
        {"clinical subjects", post(ResearchEndpoints::queryClinicalSubjects, Json{{"id", 801}}), "/data", "/userId",
         "/id"},
        {"collected files", post(ResearchEndpoints::queryCollectPage, Json{{"subjectId", 6001}, {"current", 1}, {"size", 20}}),
         "/data/result", "", "/subjectId"},
        {"user tasks", post(Endpoints::queryUserTaskPage, Json{{"userId", 5001}, {"current", 1}, {"size", 20}}),
         "/data/result", "/userId", ""},
        {"merged records", post(Endpoints::queryUserMergeTask, Json{{"userId", 5001}}), "/data/userQuizList", "/userId",
         ""},
        {"report", post(Endpoints::queryUserReportDetail, Json{{"id", reportId}}), "/data", "/userId", ""},
        {"answered questionnaire", post(Endpoints::queryUserQuizDataDetails, Json{{"quizId", 99001}}), "/data/quiz",
         "/userId", ""},
        {"enrolment plan copies",
         post(ResearchEndpoints::queryTaskSchedulePage,
              Json{{"groupId", 711}, {"parentId", 902}, {"navType", 11}, {"current", 1}, {"size", 50}}),
         "/data/result", "/userId", "/userSubject/id"},
        {"answers", post(ResearchEndpoints::querySubjectQuizPage, page), "/data/result", "/userId", "/twinId"},
        {"entries", post(ResearchEndpoints::querySubjectSummaryPage, page), "/data/result", "/userId", "/archiveId"},
        {"reports", post(ResearchEndpoints::querySubjectReportPage, page), "/data/result", "/userId", "/twinId"},
        {"group dispatch",
         [&] {
             runTask(dio->post(Endpoints::distributeUserGroupTask.url(), dispatch));
             Json tasks = Json::array();
             for (const auto& [userId, list] : backend->research()["tasks"].items()) {
                 for (const Json& task : list) {
                     tasks.push_back(task);
                 }
             }
             return Json{{"data", tasks}};
         },
         "/data", "/userId", ""},
    };

    const Json& sample = backend->research();
    const auto entryOf = [&](const Seen& seen) -> std::optional<Json> {
        for (const Json& entry : sample["subjects"]) {
            if ((seen.userId < 0 || entry["userId"] == seen.userId) &&
                (seen.recordId < 0 || entry["twinId"] == seen.recordId)) {
                return entry;
            }
        }
        return std::nullopt;
    };
    const auto find = [](const Json& list, qint64 id) -> std::optional<Json> {
        for (const Json& item : list) {
            if (item["id"] == id) {
                return item;
            }
        }
        return std::nullopt;
    };

    // Group id -> the subjects (user id, record id) the endpoints handed out in it.
    QHash<qint64, QSet<std::pair<qint64, qint64>>> handedOut;
    for (const qint64 account : {1001, 1002, 1005}) {
        signInAs(account);
        for (const EndpointRow& row : rows) {
            const QList<Seen> seen = seenIn(row.call(), row);
            EXPECT_FALSE(seen.isEmpty()) << row.name << " as " << account;
            for (const Seen& subject : seen) {
                const auto entry = entryOf(subject);
                ASSERT_TRUE(entry) << row.name << " gave user " << subject.userId << " record " << subject.recordId;
                const qint64 groupId = (*entry)["groupId"].get<qint64>();
                const auto group = find(sample["groups"], groupId);
                ASSERT_TRUE(group) << row.name << ": group " << groupId;
                EXPECT_TRUE(find(sample["projects"], (*group)["projectId"].get<qint64>()))
                    << row.name << ": project of group " << groupId;
                handedOut[groupId].insert({(*entry)["userId"].get<qint64>(), (*entry)["twinId"].get<qint64>()});
            }
        }
    }

    models::SubjectApi subjects(dio);
    for (auto it = handedOut.cbegin(); it != handedOut.cend(); ++it) {
        const qint64 projectId = (*find(sample["groups"], it.key()))["projectId"].get<qint64>();
        qint64 member = -1;
        for (const Json& record : sample["members"]) {
            if (record["projectId"] == projectId && member < 0) {
                member = record["userId"].get<qint64>();
            }
        }
        ASSERT_GT(member, 0) << "project " << projectId << " has a member";
        signInAs(member);
        QSet<qint64> onEntries;
        // The replies are kept: a loop over a member of a temporary would read freed memory.
        const auto entries = runTask(research.querySubjectSummaryPage(1, 200, -1, {it.key()}));
        ASSERT_TRUE(entries.result) << "entries page of " << it.key();
        for (const auto& entry : *entries.result) {
            onEntries << entry.userId;
        }
        QSet<qint64> onSubjects;
        const auto subjectPage = runTask(subjects.querySubjectPage(1, it.key(), {}, -1, false, -1, 200));
        ASSERT_TRUE(subjectPage.result) << "subject page of " << it.key();
        for (const auto& subject : *subjectPage.result) {
            onSubjects << subject.id;
        }
        for (const auto& [userId, recordId] : it.value()) {
            EXPECT_TRUE(onEntries.contains(userId)) << "user " << userId << " on the entries page of " << it.key();
            EXPECT_TRUE(onSubjects.contains(recordId)) << "record " << recordId << " on the subject page of " << it.key();
        }
    }
}

}  // namespace
}  // namespace qd::test
