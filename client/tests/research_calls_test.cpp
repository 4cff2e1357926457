#include "client/data/group_task_api.h"
#include "client/data/item_api.h"
#include "client/data/named_clients.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/data/scoring_api.h"
#include "client/models/ads_patient_page_query.h"
#include "client/models/dwd_scoring_manual.h"
#include "client/models/hospital_work_records.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "client/stores/solution_stores.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/data/local/id_request.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "framework/models/chat/compare_chat_data.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_task.h"
#include "framework/stores/error_store.h"
#include "models/hospital/ads_patient.h"
#include "models/hospital/ods_records.h"
#include "models/nodes/agent_node_data.h"
#include "models/research/user_subject.h"
#include "models/scoring/score_dim_item.h"
#include "models/task/task_board.h"
#include "models/warehouse/dwd_gpt_completions.h"
#include "research/models/research_group.h"
#include "research/models/research_project.h"
#include "research/models/task_schedule.h"
#include "testing/config_snapshot.h"
#include "testing/fake_clock.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace qd::client {
namespace {

using framework::Json;
using test::RestReply;
using test::runTask;

const Json kPage = {{"size", 20}, {"total", 0}, {"current", 1}};

Json scoringJson(Json score = 2.5) {
    return Json{{"id", 1},         {"empi", "E1"},      {"userId", 2},         {"jsonId", 3},       {"flowType", 1},
                {"tableId", 4},    {"tableType", 1},    {"tableProp", "chiefComplaint"},           {"dimIndex", 0},
                {"itemIndex", 3},  {"input", nullptr},  {"output", "ok"},      {"score", score},    {"status", 1},
                {"createTime", 10}, {"updateTime", 11}, {"inputs", Json::array({"a"})}};
}

Json inquiryJson() {
    return Json{{"id", 1},         {"empi", "E1"},       {"userId", 2},  {"jsonId", 3},     {"flowType", 1},
                {"tableId", 4},    {"tableType", 1},     {"tableProp", "hisPresent"}, {"score", 4.6}, {"status", 1},
                {"createTime", 10}, {"updateTime", 11}};
}

DwdScoringListRequest listRequest() {
    DwdScoringListRequest request;
    request.empi = QStringLiteral("E1");
    request.jsonId = 3;
    request.flowType = 1;
    request.tableId = 4;
    request.tableType = 1;
    request.tableProp = QStringLiteral("hisPresent");
    return request;
}

const Json kListBody = {{"empi", "E1"},   {"jsonId", 3},    {"flowType", 1},
                        {"tableId", 4},   {"tableType", 1}, {"tableProp", "hisPresent"}};

class ResearchCalls : public ::testing::Test {
public:
    ResearchCalls() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
        framework::Config::languageType = 1;
    }

    test::ConfigSnapshot config;
    test::RestGateway gateway;
    std::shared_ptr<test::RecordingAppLog> appLog = std::make_shared<test::RecordingAppLog>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<test::FixedToken>(), appLog));
    std::shared_ptr<ResearchApi> research = std::make_shared<ResearchApi>(dio);
    ScoringApi scoring{dio};
    ItemApi items{dio};
    TaggingApi tagging{dio};
    CompareApi compare{dio};
    GroupTaskApi tasks{dio};
    ProjectApi projects{dio};
};

// --- What goes on the wire ------------------------------------------------------------------------

struct CallCase {
    const char* name;
    QByteArray method;
    QString target;             // as sent, below the API base
    std::optional<Json> body;   // none: no body at all
    Json data;                  // the reply's "data"
    std::function<void(ResearchCalls&)> call;
};

class ResearchWire : public ResearchCalls, public ::testing::WithParamInterface<CallCase> {};

TEST_P(ResearchWire, SendsTheMethodPathAndExactBody) {
    const CallCase& c = GetParam();
    gateway.on(c.method, QStringLiteral("/workbench/*"), RestReply::envelope(200, c.data));
    gateway.on(c.method, QStringLiteral("/item/*"), RestReply::envelope(200, c.data));
    c.call(*this);
    ASSERT_EQ(gateway.requests().size(), 1);
    const test::HttpRequest request = gateway.requests().first();
    EXPECT_EQ(request.method, c.method);
    EXPECT_TRUE(request.target.endsWith(c.target.toUtf8())) << request.target.toStdString();
    if (c.body) {
        EXPECT_EQ(request.json().dump(), c.body->dump());
    } else {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ResearchWire,
    ::testing::Values(
        CallCase{"InquirySave", "POST", "/workbench/recordInquirySave",
                 Json{{"empi", "E1"}, {"jsonId", 3}, {"flowType", 1}, {"tableId", 4}, {"tableType", 1},
                      {"tableProp", "hisPresent"}, {"code", "c"}, {"input", "i"},
                      {"prompts", Json::array({{{"role", "user"}, {"content", "q"}, {"reason", ""}, {"mark", ""}}})}},
                 Json(5),
                 [](ResearchCalls& t) {
                     DwdRecordInquiryRequest r;
                     r.empi = "E1";
                     r.jsonId = 3;
                     r.flowType = 1;
                     r.tableId = 4;
                     r.tableType = 1;
                     r.tableProp = "hisPresent";
                     r.code = "c";
                     r.input = "i";
                     r.prompts = {{"user", "q", "", ""}};
                     EXPECT_EQ(runTask(t.research->recordInquirySave(r)), 5);
                 }},
        CallCase{"InquiryPageFixesItsConstants", "POST", "/workbench/recordInquiryPage",
                 Json{{"size", 20}, {"current", 1}, {"empi", "E9"}, {"userId", 0}, {"jsonId", 7}, {"flowType", 2},
                      {"tableId", 8}, {"tableType", 3}, {"status", 1}},
                 Json{{"page", kPage}, {"result", Json::array({inquiryJson()})}},
                 [](ResearchCalls& t) {
                     const auto page = runTask(t.research->recordInquiryPage(DwdRecordInquiryQuery("E9", 7, 2, 8, 3)));
                     EXPECT_EQ(page.result->first().score, 4);
                 }},
        CallCase{"DialogPageSendsOnlyThePage", "POST", "/workbench/recordInquiryPage",
                 Json{{"current", 2}, {"size", 20}}, Json{{"page", kPage}},
                 [](ResearchCalls& t) { runTask(t.research->recordDialogPage(2)); }},
        CallCase{"InquiryUpdate", "POST", "/workbench/recordInquiryUpdate",
                 Json{{"id", 6}, {"input", "a"}, {"output", "b"}}, Json(1),
                 [](ResearchCalls& t) { runTask(t.research->recordInquiryUpdate({6, "a", "b"})); }},
        CallCase{"InquiryDelete", "POST", "/workbench/recordInquiryDelete", Json{{"id", 6}}, Json(1),
                 [](ResearchCalls& t) { runTask(t.research->recordInquiryDelete(framework::IdRequest{6})); }},
        CallCase{"Scoring", "POST", "/workbench/recordScoring",
                 Json{{"empi", "E1"}, {"jsonId", 3}, {"flowType", 1}, {"tableId", 4}, {"tableType", 1},
                      {"tableProp", "p"}, {"dimIndex", 2}, {"itemIndex", 0}, {"input", "i"}, {"output", "o"},
                      {"score", 3.0}},
                 scoringJson(),
                 [](ResearchCalls& t) {
                     DwdManualUpdateRequest r{"E1", 3, 1, 4, 1, "p", 2, 0, "i", "o", 3};
                     EXPECT_EQ(runTask(t.research->recordScoring(r)).key(), "chiefComplaint-0-3");
                 }},
        CallCase{"ScoringList", "POST", "/workbench/recordScoringList", kListBody, Json::array({scoringJson()}),
                 [](ResearchCalls& t) { EXPECT_EQ(runTask(t.research->recordScoringList(listRequest())).size(), 1); }},
        CallCase{"ScoringListSimple", "POST", "/workbench/recordScoringListSimple", kListBody, Json::array(),
                 [](ResearchCalls& t) { EXPECT_TRUE(runTask(t.research->recordScoringListSimple(listRequest())).isEmpty()); }},
        CallCase{"AutoScoringList", "POST", "/workbench/autoScoringList", kListBody, Json::array(),
                 [](ResearchCalls& t) { EXPECT_TRUE(runTask(t.research->autoScoringList(listRequest())).isEmpty()); }},
        CallCase{"ScoringDelete", "POST", "/workbench/scoringManualDelete", Json{{"id", 4}}, Json(1),
                 [](ResearchCalls& t) { runTask(t.research->scoringManualDelete(framework::IdRequest{4})); }},
        CallCase{"PatientPage", "POST", "/workbench/patientPage",
                 Json{{"size", 20}, {"current", 1}, {"sort", "score"}, {"order", "desc"}, {"name", ""}, {"min", 0},
                      {"max", 100}, {"between", "score"}},
                 Json{{"page", kPage}},
                 [](ResearchCalls& t) {
                     AdsPatientPageQuery q;
                     q.sort = "score";
                     q.order = "desc";
                     q.max = 100;
                     q.between = "score";
                     runTask(t.research->queryPatientPage(q));
                 }},
        CallCase{"PatientDetailWithoutAdmission", "GET", "/workbench/patientDetail/E1/-1", std::nullopt,
                 framework::toJson(models::AdsPatientDetail{}),
                 [](ResearchCalls& t) { runTask(t.research->patientDetail("E1", -1)); }},
        // A "/" typed into the EMPI stays inside its segment.
        CallCase{"AnEmpiHoldingASlash", "GET", "/workbench/patientRating/E%2F1%3Fx/4", std::nullopt,
                 framework::toJson(models::AdsPatientInfo{}),
                 [](ResearchCalls& t) { runTask(t.research->patientRating("E/1?x", 4)); }},
        CallCase{"PatientCode", "POST", "/workbench/updatePatientCode", Json{{"id", 3}, {"code", "F32"}}, Json(1),
                 [](ResearchCalls& t) { runTask(t.research->updatePatientCode(3, "F32")); }},
        CallCase{"AdmissionRecordOfATypedId", "GET", "/workbench/queryAdmissionRecord/ZY%2001", std::nullopt,
                 framework::toJson(QueryAdmissionRecord{}),
                 [](ResearchCalls& t) { runTask(t.research->queryAdmissionRecord("ZY 01")); }},
        CallCase{"AdmissionPageDefaults", "POST", "/workbench/queryAdmissionPage",
                 Json{{"current", 1}, {"size", 20}, {"scoringTask", false}, {"dialogTask", false},
                      {"excludeReceived", true}, {"keyword", ""}, {"keyId", ""}},
                 Json{{"page", kPage}}, [](ResearchCalls& t) { runTask(t.research->queryAdmissionPage(1)); }},
        CallCase{"RandomAdmissions", "POST", "/workbench/randomAdmissionList", Json{{"keyword", "抑郁"}, {"count", 50}},
                 Json::array(), [](ResearchCalls& t) { runTask(t.research->randomAdmissionPage("抑郁")); }},
        CallCase{"SubjectActivity", "POST", "/workbench/refreshSubjectActivity", Json{{"id", 8}}, Json(1),
                 [](ResearchCalls& t) { EXPECT_EQ(runTask(t.research->refreshSubjectActivity(8)), 1); }},
        CallCase{"PlanOfANode", "POST", "/workbench/queryTaskSchedule",
                 Json{{"productLine", 1}, {"groupId", 55}, {"jsonId", 3101}, {"nodeId", 2}},
                 Json{{"taskConfig", framework::toJson(research::TaskSchedule{})}, {"pushConfig", nullptr}},
                 [](ResearchCalls& t) {
                     const auto plan = runTask(t.research->queryTaskSchedule(55, 3101, 2));
                     ASSERT_TRUE(plan);
                     EXPECT_TRUE(plan->taskConfig);
                     EXPECT_FALSE(plan->pushConfig);
                 }},
        CallCase{"GetPlanPostsAnEmptyObject", "POST", "/workbench/getTaskSchedule/1/9", Json::object(),
                 framework::toJson(research::TaskSchedule{}),
                 [](ResearchCalls& t) { EXPECT_TRUE(runTask(t.research->getTaskSchedule(9))); }},
        CallCase{"PlanTextGoesUnchanged", "POST", "/workbench/taskScheduleCreate", Json{{"b", 1}, {"a", 2}},
                 Json("unread"),
                 [](ResearchCalls& t) { EXPECT_TRUE(runTask(t.research->taskScheduleCreate(R"({"b":1,"a":2})"))); }},
        CallCase{"TaskPageTakesTheEndFirst", "POST", "/workbench/queryResearchTaskPage",
                 Json{{"userId", -1}, {"productLine", 1}, {"groupId", 55}, {"current", 2}, {"size", 20},
                      {"startTime", 100}, {"endTime", 200}},
                 Json{{"page", kPage}}, [](ResearchCalls& t) { runTask(t.research->queryTaskPageByGroup(2, 55, 200, 100)); }},
        CallCase{"StatisticOfTheEdition", "GET", "/workbench/researchStatistic/1", std::nullopt,
                 framework::toJson(research::ResearchStatistic{}),
                 [](ResearchCalls& t) { runTask(t.research->researchStatistic()); }},
        CallCase{"InputDelete", "POST", "/workbench/scoringInputDelete", Json{{"id", 4}, {"input", "x"}}, scoringJson(),
                 [](ResearchCalls& t) { runTask(t.scoring.scoringInputDelete(4, "x")); }},
        CallCase{"ScoringPageDefaults", "POST", "/workbench/recordScoringPage",
                 Json{{"current", 1}, {"size", 200}, {"jsonId", -1}}, Json{{"page", kPage}},
                 [](ResearchCalls& t) { runTask(t.scoring.recordScoringPage(1)); }},
        CallCase{"ScoringConfigKeepsItsOrder", "GET", "/workbench/queryScoringConfig", std::nullopt,
                 Json{{"zeta", Json::array({framework::toJson(models::ScoreDimItemsInfo{})})}, {"alpha", Json::array()}},
                 [](ResearchCalls& t) {
                     const auto config = runTask(t.scoring.queryScoringConfig());
                     ASSERT_EQ(config.size(), 2u);
                     EXPECT_EQ(config[0].first, "zeta");
                     EXPECT_EQ(config[0].second.size(), 1);
                     EXPECT_EQ(config[1].first, "alpha");
                 }},
        CallCase{"OssTokenIsDecodedTwice", "POST", "/item/oss/getOssToken", Json::object(),
                 Json(R"({"securityToken":"t","accessKeySecret":"s","accessKeyId":"k","expiration":"e"})"),
                 [](ResearchCalls& t) { EXPECT_EQ(runTask(t.items.getOssToken())->accessKeyId, "k"); }},
        CallCase{"Completions", "POST", "/workbench/gptCompletionsPage",
                 Json{{"size", 9}, {"current", 2}, {"userId", 0}, {"code", "c1"}, {"status", 1}, {"order", "desc"},
                      {"simple", false}, {"tableId", 4}, {"tableType", 1}},
                 Json{{"page", kPage}}, [](ResearchCalls& t) { runTask(t.tagging.queryCompletions("c1", 2, 4, 1)); }},
        CallCase{"CompareData", "GET", "/workbench/queryCompareData/3/4", std::nullopt,
                 framework::toJson(framework::CompareChatData{}),
                 [](ResearchCalls& t) { runTask(t.compare.queryCompareData(3, 4)); }},
        CallCase{"CompareDatasetsOfNoFlow", "GET", "/workbench/queryCompareDatasets/-1", std::nullopt, Json::array(),
                 [](ResearchCalls& t) { EXPECT_TRUE(runTask(t.compare.queryCompareDatasets(-1)).isEmpty()); }},
        CallCase{"ProjectTextGoesUnchanged", "POST", "/workbench/createResearchProject", Json{{"name", "新项目"}},
                 Json(73), [](ResearchCalls& t) { EXPECT_EQ(runTask(t.projects.createResearchProject(R"({"name":"新项目"})")), 73); }},
        CallCase{"TaskItemsOfAGroup", "GET", "/workbench/queryGroupTaskBoards/711", std::nullopt,
                 Json::array({framework::toJson(models::TaskBoard{})}),
                 [](ResearchCalls& t) { EXPECT_EQ(runTask(t.tasks.queryTaskBoards(711)).size(), 1); }},
        CallCase{"DeleteATaskItem", "DELETE", "/workbench/deleteGroupTaskBoard/951", std::nullopt, Json(1),
                 [](ResearchCalls& t) { EXPECT_EQ(runTask(t.tasks.deleteTaskBoard(951)), 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Null data and wrong shapes --------------------------------------------------------------------

TEST_F(ResearchCalls, NullDataGivesNoneWhereAllowedAndFailsElsewhere) {
    gateway.on(QStringLiteral("/workbench/*"), RestReply::envelope(200, Json()));
    gateway.on(QStringLiteral("/item/*"), RestReply::envelope(200, Json()));
    EXPECT_FALSE(runTask(research->queryTaskSchedule(1, 2, 3)));
    EXPECT_FALSE(runTask(research->getTaskSchedule(9)));
    EXPECT_FALSE(runTask(items.getOssToken()));
    EXPECT_THROW(runTask(research->recordInquirySave({})), std::exception);
    EXPECT_THROW(runTask(projects.updateResearchProject(R"({"id":1})")), std::exception);
}

TEST_F(ResearchCalls, AnIntegerResultMustBeAnInteger) {
    gateway.on(QStringLiteral("/workbench/recordInquiryDelete"), RestReply::envelope(200, Json("1")));
    EXPECT_THROW(runTask(research->recordInquiryDelete(framework::IdRequest{1})), framework::JsonError);
}

TEST_F(ResearchCalls, CredentialsAsAnObjectFailAndNeverReachTheLog) {
    const Json credentials = {{"securityToken", "SECRET-TOKEN"}, {"accessKeySecret", "SECRET-KEY"},
                              {"accessKeyId", "id"}, {"expiration", "e"}};
    gateway.on(QStringLiteral("/item/oss/getOssToken"), RestReply::envelope(200, credentials));
    EXPECT_THROW(runTask(items.getOssToken()), framework::JsonError);
    // A text that is not JSON, and JSON that is not the record: both name no value.
    gateway.on(QStringLiteral("/item/oss/getOssToken"), RestReply::envelope(200, Json("{SECRET-TOKEN")));
    EXPECT_THROW(runTask(items.getOssToken()), framework::Error);
    gateway.on(QStringLiteral("/item/oss/getOssToken"),
               RestReply::envelope(200, Json(R"({"securityToken":"SECRET-TOKEN","accessKeyId":3})")));
    EXPECT_THROW(runTask(items.getOssToken()), framework::JsonError);
    ASSERT_FALSE(appLog->lines.isEmpty());
    for (const QString& line : appLog->lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("SECRET"))) << line.toStdString();
    }
}

TEST_F(ResearchCalls, TypedPathTextsThatWouldLeaveTheirSegmentAreRefusedBeforeSending) {
    for (const QString& typed : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_THROW(runTask(research->patientDetail(typed, -1)), framework::Error) << typed.toStdString();
        EXPECT_THROW(runTask(research->patientRating(typed, 1)), framework::Error);
        EXPECT_THROW(runTask(research->queryAdmissionRecord(typed)), framework::Error);
    }
    EXPECT_TRUE(gateway.requests().isEmpty());
}

// --- Readers -------------------------------------------------------------------------------------

TEST(HospitalWorkRecords, ReadersFollowTheirKeyRules) {
    Json inquiry = inquiryJson();
    const DwdRecordInquiry read = framework::fromJson<DwdRecordInquiry>(inquiry);
    EXPECT_EQ(read.score, 4) << "4.6 is cut to 4";
    EXPECT_FALSE(read.code);
    inquiry.erase("tableProp");
    EXPECT_THROW(framework::fromJson<DwdRecordInquiry>(inquiry), framework::JsonError);

    EXPECT_DOUBLE_EQ(framework::fromJson<DwdScoringManual>(scoringJson(1)).score, 1.0);
    struct Bad {
        const char* name;
        std::function<void(Json&)> change;
    };
    for (const Bad& bad : {Bad{"no inputs", [](Json& j) { j.erase("inputs"); }},
                           Bad{"numeric inputs", [](Json& j) { j["inputs"] = Json::array({1}); }},
                           Bad{"inputs a number", [](Json& j) { j["inputs"] = 3; }}}) {
        Json json = scoringJson();
        bad.change(json);
        EXPECT_THROW(framework::fromJson<DwdScoringManual>(json), framework::JsonError) << bad.name;
    }

    Json admission = framework::toJson(QueryAdmissionRecord{});
    EXPECT_NO_THROW(framework::fromJson<QueryAdmissionRecord>(admission));
    admission["admission"] = nullptr;
    EXPECT_THROW(framework::fromJson<QueryAdmissionRecord>(admission), framework::JsonError);

    DwdScoringManualSimple simple;
    simple.tableProp = QStringLiteral("chiefComplaint");
    simple.itemIndex = 3;
    EXPECT_EQ(simple.key(), "chiefComplaint-0-3");
    EXPECT_EQ(framework::toJson(DwdRecordInquiryQuery("E", 1, 2, 3, 4)).dump(),
              R"({"size":20,"current":1,"empi":"E","userId":0,"jsonId":1,"flowType":2,"tableId":3,"tableType":4,"status":1})");
}

// --- Stores ----------------------------------------------------------------------------------------

Json groupJson(qint64 id, qint64 status = 1) {
    research::ResearchGroup group;
    group.id = id;
    group.projectId = 7;
    group.name = QStringLiteral("组%1").arg(id);
    group.status = status;
    return framework::toJson(group);
}

TEST_F(ResearchCalls, AnUnknownGroupLeavesTheSelectionAndTheOptionalLookupSaysNone) {
    test::FakeClock clock;
    ProjectStore store(std::make_shared<ProjectRepository>(std::make_shared<ProjectApi>(dio)), clock);
    gateway.on(QStringLiteral("/workbench/queryResearchTaskGroup"),
               RestReply::envelope(200, Json::array({groupJson(1), groupJson(2)})));
    runTask(store.getAllGroups());
    EXPECT_EQ(store.resetSelectedGroup(2).id, 2);
    EXPECT_THROW(store.resetSelectedGroup(99), framework::Error);
    ASSERT_TRUE(store.selectedGroup().get());
    EXPECT_EQ(store.taskGroupId(), 2);
    EXPECT_EQ(store.findGroup(1)->id, 1);
    EXPECT_FALSE(store.findGroup(99)) << "a group switched off since is no failure here";
    EXPECT_THROW(store.queryGroup(99), framework::Error) << "the throwing lookup keeps its contract";
}

TEST_F(ResearchCalls, AConnectTimeOutOfAReassignmentShowsBrieflyAndKeepsTheSubject) {
    test::FakeClock clock;
    framework::HttpClientSettings settings = framework::HttpClientSettings::defaults();
    settings.connectTimeout = std::chrono::milliseconds(50);
    settings.clock = &clock;
    const auto slowDio = std::make_shared<framework::DioClient>(
        framework::HttpClient::create(std::make_shared<test::FixedToken>(), appLog, settings));
    ResearchStore store(std::make_shared<ResearchRepository>(std::make_shared<ResearchApi>(slowDio)), clock);
    models::UserSubject subject;
    subject.id = 5;
    store.setUserSubject(subject);
    gateway.on(QStringLiteral("/workbench/updateAssistantId"), RestReply::envelope(200, Json::object()).stalled());
    auto call = store.updateAssistantId(5, 9);
    clock.advance(60);
    EXPECT_THROW(runTask(std::move(call)), framework::DioException);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "Connection timeout with API server");
    EXPECT_EQ(store.userSubject().get()->id, 5);
    clock.advance(framework::ErrorStore::kResetDelayMs - 1);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "Connection timeout with API server");
    clock.advance(1);
    EXPECT_EQ(store.errorStore().errorMessage().get(), "");
}

TEST(NormAdminStoreDispose, TheBoundCallbackReleasesItsOwnListenersToo) {
    ConfigurationCapabilityStore capabilities;
    NormAdminStore norms(&capabilities);
    int notified = 0;
    QObject::connect(&norms, &NormAdminStore::changed, [&] { ++notified; });
    const std::function<void()> dispose = norms.disposeCallback();
    dispose();
    emit norms.changed();
    capabilities.notifyListeners();
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(norms.mutationPending());
}

}  // namespace
}  // namespace qd::client
