#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/models/subject_data_details.h"
#include "client/models/subject_data_simples.h"
#include "client/models/task_schedule_log.h"
#include "client/stores/default_selection.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "client/stores/solution_stores.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/data/network/app_log_sink.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/token_source.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "framework/stores/error_store.h"
#include "models/item/item_records.h"
#include "models/research/user_quiz_detail.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_report.h"
#include "models/research/user_subject.h"
#include "models/research/user_summary_simple.h"
#include "models/user/user_summary.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"
#include "research/models/task_schedule.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace qd::client {
namespace {

using framework::Json;
using research::ResearchGroup;
using test::HttpRequest;
using test::RestReply;
using test::runTask;

using test::FixedToken;
using test::RecordingAppLog;

Json groupJson(qint64 id, qint64 projectId, qint64 status = 1) {
    ResearchGroup group;
    group.id = id;
    group.projectId = projectId;
    group.name = QStringLiteral("组%1").arg(id);
    group.status = status;
    return framework::toJson(group);
}

Json projectJson(qint64 id) {
    framework::UserProject project;
    project.id = id;
    project.name = QStringLiteral("项目%1").arg(id);
    return framework::toJson(project);
}

QCoro::Task<> loadGroupsThenMark(ProjectStore* store, bool* done) {
    co_await store->getAllGroups();
    *done = true;
}

class ProjectData : public ::testing::Test {
public:
    ProjectData() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
    }

    // Waits until `check` holds or a second has passed, serving the event loop.
    static bool settle(const std::function<bool()>& check) {
        QElapsedTimer timer;
        timer.start();
        while (!check() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return check();
    }

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    std::shared_ptr<RecordingAppLog> appLog = std::make_shared<RecordingAppLog>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<FixedToken>(), appLog));
    std::shared_ptr<ProjectApi> projects = std::make_shared<ProjectApi>(dio);
    std::shared_ptr<ResearchApi> research = std::make_shared<ResearchApi>(dio);
    ItemApi items{dio};
    test::FakeClock clock;
};

// --- What goes on the wire ------------------------------------------------------------------------

struct WireCase {
    const char* name;
    QByteArray method;
    QString path;
    std::optional<Json> body;  // none: no body at all
    Json data;                 // the reply's "data"
    std::function<void(ProjectData&)> call;
};

class ProjectWire : public ProjectData, public ::testing::WithParamInterface<WireCase> {};

TEST_P(ProjectWire, SendsTheMethodPathAndExactBody) {
    const WireCase& c = GetParam();
    gateway.on(c.method, c.path, RestReply::envelope(200, c.data));
    c.call(*this);
    ASSERT_EQ(gateway.requests(c.path).size(), 1);
    const HttpRequest request = gateway.requests(c.path).first();
    EXPECT_EQ(request.method, c.method);
    if (c.body) {
        // The exact text: keys, their order and the numbers' forms.
        EXPECT_EQ(request.json().dump(), c.body->dump());
    } else {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    }
}

const Json kPage = {{"size", 12}, {"total", 0}, {"current", 1}};

INSTANTIATE_TEST_SUITE_P(
    Calls, ProjectWire,
    ::testing::Values(
        WireCase{"EnabledGroups", "POST", "/workbench/queryResearchTaskGroup",
                 Json{{"scoringTask", false}, {"dialogTask", false}, {"status", 1}}, Json::array({groupJson(3, 1)}),
                 [](ProjectData& t) { EXPECT_EQ(runTask(t.projects->queryResearchGroups(1)).first().id, 3); }},
        WireCase{"ScheduleOfANavigation", "POST", "/workbench/queryResearchSchedule/42", Json{{"id", 42}},
                 Json::array(),
                 [](ProjectData& t) { EXPECT_TRUE(runTask(t.projects->queryResearchSchedule(42)).isEmpty()); }},
        WireCase{"AddMemberIsABodilessGet", "GET", "/workbench/addResearchMember/7/1001", std::nullopt,
                 Json{{"id", 5}, {"userId", 1001}, {"projectId", 7}, {"userName", "林"}, {"phone", "1"}},
                 [](ProjectData& t) { EXPECT_EQ(runTask(t.projects->addResearchMembers(7, 1001)).id, 5); }},
        WireCase{"DeleteMemberByRecordId", "DELETE", "/workbench/deleteResearchMember/5", std::nullopt, Json(-3),
                 [](ProjectData& t) { EXPECT_EQ(runTask(t.projects->deleteResearchMembers(5)), -3); }},
        WireCase{"MembersOfAProject", "GET", "/workbench/queryResearchMembers/7", std::nullopt, Json::array(),
                 [](ProjectData& t) { EXPECT_TRUE(runTask(t.projects->queryResearchMembers(7)).isEmpty()); }},
        WireCase{"ProjectDetail", "POST", "/workbench/queryResearchProjectDetail", Json{{"projectId", 71}},
                 Json{{"id", 71}, {"name", "n"}, {"description", "d"}, {"researchGroup", Json::array()},
                      {"startTime", 1}, {"endTime", 2}},
                 [](ProjectData& t) { EXPECT_EQ(runTask(t.projects->queryResearchProjectDetail(71)).id, 71); }},
        WireCase{"GroupTextGoesUnchanged", "POST", "/workbench/createResearchGroup",
                 Json{{"name", "新组"}, {"phases", "0W,2W"}}, groupJson(9, 1),
                 [](ProjectData& t) {
                     EXPECT_EQ(runTask(t.projects->createResearchGroup(R"({"name":"新组","phases":"0W,2W"})")).id, 9);
                 }},
        WireCase{"RenameGroup", "POST", "/workbench/changeGroupName", Json{{"id", 3}, {"content", "改名"}},
                 groupJson(3, 1), [](ProjectData& t) { runTask(t.projects->changeGroupName(3, "改名")); }},
        WireCase{"SwitchGroup", "POST", "/workbench/changeTaskGroupStatus", Json{{"id", 3}, {"status", 0}},
                 groupJson(3, 1, 0), [](ProjectData& t) { runTask(t.projects->changeResearchGroupStatus(3, 0)); }},
        WireCase{"SubjectDataSimple", "POST", "/workbench/querySubjectDataSimple",
                 Json{{"userId", 1}, {"twinId", 2}, {"groupId", 3}, {"jsonId", 4}},
                 Json{{"quizList", Json::array()}, {"summaryList", Json::array()}},
                 [](ProjectData& t) { EXPECT_TRUE(runTask(t.projects->querySubjectDataSimple(1, 2, 3, 4)).isEmpty()); }},
        WireCase{"SummaryPage", "POST", "/workbench/querySubjectSummaryPage",
                 Json{{"current", 1}, {"size", 12}, {"userId", -1}, {"groupId", -1}, {"groupIds", Json::array()},
                      {"productLine", 1}},
                 Json{{"page", kPage}},
                 [](ProjectData& t) { EXPECT_FALSE(runTask(t.research->querySubjectSummaryPage(1, 12)).result); }},
        WireCase{"QuizPageOfTheDashboard", "POST", "/workbench/querySubjectQuizPage",
                 Json{{"current", 2}, {"size", 10}, {"userId", -1}, {"groupId", -1}, {"groupIds", Json::array({-2})},
                      {"productLine", 1}},
                 Json{{"page", kPage}, {"result", Json::array()}},
                 [](ProjectData& t) { runTask(t.research->querySubjectQuizPage(2, 10, -1, {-2})); }},
        WireCase{"ReportPage", "POST", "/workbench/querySubjectReportPage",
                 Json{{"current", 3}, {"size", 12}, {"userId", -1}, {"groupId", 55}, {"productLine", 1}},
                 Json{{"page", kPage}}, [](ProjectData& t) { runTask(t.research->querySubjectReportPage(3, 55)); }},
        WireCase{"SchedulePage", "POST", "/workbench/queryTaskSchedulePage",
                 Json{{"current", 2}, {"size", 12}, {"groupId", 55}, {"parentId", -1}, {"navType", 11},
                      {"productLine", 1}},
                 Json{{"page", kPage}}, [](ProjectData& t) { runTask(t.research->queryTaskSchedulePage(2, 55, 11)); }},
        WireCase{"SummaryDetails", "POST", "/workbench/querySubjectSummaryDetailList",
                 Json{{"id", 8}, {"productLine", 1}, {"startTime", 100}, {"endTime", 200}, {"groupId", 55}},
                 Json::array(), [](ProjectData& t) { runTask(t.research->queryUserSummaryDetailList(8, 100, 200, 55)); }},
        WireCase{"StatusChangeIgnoresItsData", "POST", "/workbench/taskScheduleStatusChange/9", Json{{"status", 1}},
                 Json("whatever"), [](ProjectData& t) { EXPECT_TRUE(runTask(t.research->taskScheduleStatusChange(9, 1))); }},
        WireCase{"TestRunPostsAnEmptyObject", "POST", "/workbench/runTaskScheduleTest/9", Json::object(), Json::array(),
                 [](ProjectData& t) { EXPECT_TRUE(runTask(t.research->runTaskScheduleTest(9)).isEmpty()); }},
        WireCase{"NavigationOptions", "GET", "/item/queryNavSimpleList/11", std::nullopt, Json::array(),
                 [](ProjectData& t) { EXPECT_TRUE(runTask(t.items.queryNavSimpleList(11)).isEmpty()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectData, TheProjectListFollowsTheEdition) {
    gateway.on("GET", "/workbench/queryResearchProjectList/*", RestReply::envelope(200, Json::array({projectJson(1)})));
    framework::Config::languageType = 1;
    runTask(projects->queryResearchProjectList());
    framework::Config::languageType = 9;
    runTask(projects->queryResearchProjectList());
    ASSERT_EQ(gateway.requests().size(), 2);
    EXPECT_EQ(gateway.requests()[0].path, QStringLiteral("/workbench/queryResearchProjectList/1"));
    EXPECT_EQ(gateway.requests()[1].path, QStringLiteral("/workbench/queryResearchProjectList/9"));
}

TEST_F(ProjectData, TestRunLogsNeedEveryKey) {
    gateway.on("/workbench/runTaskScheduleTest/4",
               RestReply::envelope(200, Json::array({{{"anotherDay", true}, {"dateLog", "第一天"}, {"logs", {"a", "b"}}}})));
    const QList<TaskScheduleLog> logs = runTask(research->runTaskScheduleTest(4));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.first().logs, (QStringList{"a", "b"}));
    gateway.on("/workbench/runTaskScheduleTest/5",
               RestReply::envelope(200, Json::array({{{"anotherDay", true}, {"dateLog", "x"}, {"logs", {"a", 3}}}})));
    EXPECT_THROW(runTask(research->runTaskScheduleTest(5)), framework::JsonError);
}

// --- Failures ---------------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    RestReply reply;
    QStringList events;  // bus events the failure raises
    bool typeError;      // a JsonError rather than a network failure
};

class ProjectFailures : public ProjectData, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProjectFailures, EveryFailureIsRecordedAndThrownOn) {
    const FailureCase& c = GetParam();
    gateway.on("/workbench/queryResearchTaskGroup", c.reply);
    gateway.on("/workbench/deleteResearchMember/1", c.reply);
    test::EventRecorder events({QStringLiteral("networkError"), QStringLiteral("tokenExpired")});
    for (const auto& call : {std::function<void()>([&] { runTask(projects->queryResearchGroups(1)); }),
                             std::function<void()>([&] { runTask(projects->deleteResearchMembers(1)); })}) {
        if (c.typeError) {
            EXPECT_THROW(call(), framework::JsonError);
        } else {
            EXPECT_THROW(call(), framework::DioException);
        }
    }
    const qsizetype recorded = std::count_if(appLog->lines.cbegin(), appLog->lines.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("DioError Message:")) || line.startsWith(QStringLiteral("TypeError: "));
    });
    EXPECT_EQ(recorded, 2) << "each failure is recorded on its way to the caller: " << appLog->lines.join(u'|').toStdString();
    QStringList names;
    for (const auto& [name, argument] : events.events) {
        names << name;
    }
    EXPECT_EQ(names, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ProjectFailures,
    ::testing::Values(
        FailureCase{"NullData", RestReply::envelope(200, Json()), {"networkError", "networkError"}, false},
        FailureCase{"Refused406", RestReply::envelope(406, std::nullopt, QStringLiteral("拒绝")), {}, false},
        FailureCase{"Expired401",
                    RestReply::envelope(401, std::nullopt, QStringLiteral("登录过期")),
                    {"tokenExpired", "tokenExpired"},
                    false},
        // A list where an integer is wanted, an integer where a list is: the reader refuses both.
        FailureCase{"WrongShape", RestReply::envelope(200, Json{{"id", 1}}), {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectData, ADataNullFailureSaysSo) {
    gateway.on("/workbench/queryResearchProjectDetail", RestReply::envelope(200, Json()));
    try {
        runTask(projects->queryResearchProjectDetail(1));
        FAIL() << "accepted a null data";
    } catch (const framework::DioException& error) {
        EXPECT_EQ(error.message(), "data is null");
    }
}

TEST_F(ProjectData, OneBadElementFailsTheWholeList) {
    gateway.on("/workbench/queryResearchTaskGroup",
               RestReply::envelope(200, Json::array({groupJson(1, 1), Json{{"id", "x"}}})));
    EXPECT_THROW(runTask(projects->queryResearchGroups(-1)), framework::JsonError);
}

// --- The project store ----------------------------------------------------------------------------

TEST_F(ProjectData, AFailingLoadKeepsTheListAndShowsTheErrorBriefly) {
    ProjectStore store(std::make_shared<ProjectRepository>(projects), clock);
    gateway.onSequence("/workbench/queryResearchTaskGroup",
                       {RestReply::envelope(200, Json::array({groupJson(1, 7), groupJson(2, 8), groupJson(3, 7)})),
                        RestReply::raw(502, "bad gateway")});
    runTask(store.getAllGroups());
    EXPECT_EQ(store.queryGroups(7).size(), 2);
    EXPECT_EQ(store.queryGroups(7).last().id, 3);
    EXPECT_TRUE(store.queryGroups(99).isEmpty());

    EXPECT_THROW(runTask(store.getAllGroups()), framework::DioException);
    EXPECT_EQ(store.researchGroups().get().size(), 3);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "Received invalid status code: 502");
    clock.advance(framework::ErrorStore::kResetDelayMs + 1);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "");
}

TEST_F(ProjectData, AWrongShapedReplySetsNoMessage) {
    ProjectStore store(std::make_shared<ProjectRepository>(projects), clock);
    gateway.on("/workbench/queryResearchTaskGroup", RestReply::envelope(200, Json::object()));
    EXPECT_THROW(runTask(store.getAllGroups()), framework::JsonError);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "");
}

TEST_F(ProjectData, SelectingNoProjectLoadsNoMembers) {
    ProjectStore store(std::make_shared<ProjectRepository>(projects), clock);
    gateway.on("/workbench/queryResearchMembers/*",
               RestReply::envelope(200, Json::array({{{"id", 1}, {"userId", 2}, {"projectId", 5}, {"userName", "a"},
                                                      {"phone", ""}}})));
    framework::UserProject project;
    project.id = 5;
    runTask(store.setSelectedProject(project));
    EXPECT_EQ(store.projectMembers().get().size(), 1);
    runTask(store.setSelectedProject(std::nullopt));
    EXPECT_FALSE(store.selectedProject().get());
    EXPECT_EQ(store.projectMembers().get().size(), 1) << "the previous project's members stay";
    EXPECT_EQ(gateway.requests().size(), 1);
    EXPECT_EQ(store.projectId(), 0);
    EXPECT_THROW(store.resetSelectedGroup(4), framework::Error);
}

TEST_F(ProjectData, TheTeardownForgetsTheAccountAndDropsItsLateReplies) {
    ProjectStore store(std::make_shared<ProjectRepository>(projects), clock);
    gateway.on("/workbench/queryResearchTaskGroup", RestReply::envelope(200, Json::array({groupJson(1, 7)})));
    runTask(store.getAllGroups());
    store.resetSelectedGroup(1);
    EXPECT_EQ(store.taskGroupId(), 1);

    // The previous account's reload is under way when the account is torn down.
    gateway.on("/workbench/queryResearchTaskGroup",
               RestReply::envelope(200, Json::array({groupJson(2, 7)})).delayed(150));
    bool done = false;
    QCoro::Task<> late = loadGroupsThenMark(&store, &done);
    store.resetAccountData();
    EXPECT_TRUE(store.researchGroups().get().isEmpty());
    EXPECT_FALSE(store.selectedGroup().get());
    ASSERT_TRUE(settle([&] { return done; }));
    EXPECT_TRUE(store.researchGroups().get().isEmpty()) << "a reply for the old account is not kept";
}

TEST_F(ProjectData, ActionsRunUnderTheirNames) {
    ProjectStore store(std::make_shared<ProjectRepository>(projects), clock);
    gateway.on("GET", "/workbench/queryResearchProjectList/*", RestReply::envelope(200, Json::array({projectJson(4)})));
    QString seen;
    QObject::connect(&store.researchProjects(), &framework::ObservableBase::changed, [&] { seen = store.currentAction(); });
    runTask(store.getAllProjects());
    EXPECT_EQ(seen, "_ProjectStore.getAllProjects");
    EXPECT_EQ(store.researchProjects().objectName(), "_ProjectStore.researchProjects");
    EXPECT_EQ(store.queryProject(4).id, 4);
}

// --- The default project and group ----------------------------------------------------------------

struct DefaultCase {
    const char* name;
    qint64 storedProject;
    qint64 storedGroup;
    std::optional<qint64> currentProject;
    std::optional<qint64> currentGroup;
    std::optional<qint64> project;  // expected
    std::optional<qint64> group;
};

class DefaultSelectionRule : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultSelectionRule, ChoosesOnlyWhatTheAccountHas) {
    const DefaultCase& c = GetParam();
    QList<framework::UserProject> projects;
    for (qint64 id : {1, 2}) {
        framework::UserProject project;
        project.id = id;
        projects << project;
    }
    QList<ResearchGroup> groups;
    for (const auto& [id, projectId] : {std::pair{11, 1}, std::pair{21, 2}, std::pair{12, 1}, std::pair{22, 2}}) {
        ResearchGroup group;
        group.id = id;
        group.projectId = projectId;
        groups << group;
    }
    const DefaultSelection chosen =
        chooseDefaultSelection(projects, groups, c.storedProject, c.storedGroup, c.currentProject, c.currentGroup);
    EXPECT_EQ(chosen.project ? std::optional<qint64>(chosen.project->id) : std::nullopt, c.project);
    EXPECT_EQ(chosen.group ? std::optional<qint64>(chosen.group->id) : std::nullopt, c.group);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSelectionRule,
    ::testing::Values(DefaultCase{"StoredIdsWin", 2, 22, 1, 11, 2, 22},
                      DefaultCase{"NothingStoredTakesTheFirsts", -1, -1, std::nullopt, std::nullopt, 1, 11},
                      DefaultCase{"AGoneProjectFallsToTheFirst", 9, 99, std::nullopt, std::nullopt, 1, 11},
                      DefaultCase{"AReloadKeepsTheScreensChoice", 9, 99, 2, 22, 2, 22},
                      DefaultCase{"AGroupOfAnotherProjectIsNotTaken", 1, 21, std::nullopt, std::nullopt, 1, 11},
                      DefaultCase{"TheScreensGoneChoiceIsNotKept", -1, -1, 7, 77, 1, 11},
                      DefaultCase{"StoredProjectTheScreensGroup", 1, -1, 1, 12, 1, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultSelectionRuleEdges, NoProjectsOrNoGroups) {
    EXPECT_FALSE(chooseDefaultSelection({}, {}, 1, 1, 1, 1).project);
    framework::UserProject project;
    project.id = 3;
    const DefaultSelection chosen = chooseDefaultSelection({project}, {}, 3, 1, std::nullopt, 1);
    EXPECT_EQ(chosen.project->id, 3);
    EXPECT_FALSE(chosen.group);
}

// --- The research store -----------------------------------------------------------------------------

TEST_F(ProjectData, TheResearchStoreKeepsTheSubjectOnFailure) {
    ResearchStore store(std::make_shared<ResearchRepository>(research), clock);
    EXPECT_FALSE(store.isLoading().get());
    EXPECT_TRUE(store.createRequestBody().get().empty());
    EXPECT_FALSE(store.userSubject().get());
    EXPECT_FALSE(store.subjectPage().get());

    models::UserSubject subject;
    subject.id = 12;
    subject.name = QStringLiteral("张三");
    gateway.onSequence("/workbench/updateResearchId",
                       {RestReply::envelope(200, framework::toJson(subject)), RestReply::raw(500, "")});
    EXPECT_EQ(runTask(store.updateResearchId(12, 3)).id, 12);
    EXPECT_EQ(store.userSubject().get()->name, "张三");
    EXPECT_THROW(runTask(store.updateResearchId(12, 4)), framework::DioException);
    EXPECT_EQ(store.userSubject().get()->name, "张三");
    EXPECT_FALSE(store.errorStore().errorMessage().get().isEmpty());
    EXPECT_EQ(gateway.requests().last().json().dump(), Json({{"subjectId", 12}, {"newResearchId", 4}}).dump());

    store.setSubjectPage(ResearchStore::SubjectPage{});
    store.resetAccountData();
    EXPECT_FALSE(store.userSubject().get());
    EXPECT_FALSE(store.subjectPage().get());
}

// --- The norm administration shell -----------------------------------------------------------------

TEST(NormAdminStore, EachCapabilityChangeEmptiesTheNormsUntilDisposed) {
    ConfigurationCapabilityStore capabilities;
    NormAdminStore norms(&capabilities);
    int notified = 0;
    QObject::connect(&norms, &NormAdminStore::changed, [&] { ++notified; });
    capabilities.notifyListeners();
    EXPECT_EQ(norms.error(), "常模管理未接入当前服务");
    EXPECT_EQ(norms.listRequests(), 1);
    EXPECT_EQ(norms.mutationRequests(), 1);
    EXPECT_FALSE(norms.mutationPending());
    EXPECT_EQ(notified, 1);
    norms.dispose();
    capabilities.notifyListeners();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(norms.listRequests(), 1);
}

}  // namespace
}  // namespace qd::client
