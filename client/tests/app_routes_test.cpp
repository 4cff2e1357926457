#include "client/routes/app_routes.h"

#include "client/routes/kivo_chat_launch_args.h"
#include "client/routes/placeholder_page.h"
#include "client/routes/screen_registry.h"
#include "client/screens/dev/development_screens.h"
#include "client/tests/user_mode_services.h"
#include "framework/config/config.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/router/router.h"
#include "framework/router/router_error_page.h"
#include "framework/stores/app_store.h"
#include "models/research/user_subject.h"
#include "testing/fake_clock.h"
#include "widgets/date/date_picker_demo_page.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

using framework::Router;

QWidget* plainFrame(QWidget* content, const framework::RouteState&) {
    auto* frame = new QWidget;
    frame->setObjectName("shellFrame");
    (new QVBoxLayout(frame))->addWidget(content);
    return frame;
}

// The route table behind a router, with placeholders for every screen.
class RouteTable {
public:
    explicit RouteTable(std::shared_ptr<ScreenRegistry> registry = std::make_shared<ScreenRegistry>())
        : screens(std::move(registry)) {
        AppRouteContext context{screens, plainFrame, [this](const QString& location) { wentTo << location; }};
        router = std::make_unique<Router>(appRoutes(context));
        router->setNavBarSink([this](bool show) { store.setShowNavBar(show); });
    }

    const PlaceholderPage* page() const {
        return qobject_cast<const PlaceholderPage*>(router->currentPage());
    }
    QString error() const {
        const auto* page = qobject_cast<const framework::RouterErrorPage*>(router->currentPage());
        return page ? page->message() : QString();
    }

    test::FakeClock clock;
    framework::AppStore store{clock};
    std::shared_ptr<ScreenRegistry> screens;
    QStringList wentTo;
    std::unique_ptr<Router> router;
};

class NetworkScope {
public:
    explicit NetworkScope(bool internal) : saved_(framework::Config::isInternal) {
        framework::Config::isInternal = internal;
    }
    ~NetworkScope() { framework::Config::isInternal = saved_; }

private:
    bool saved_;
};

constexpr std::optional<bool> kOn = true;
constexpr std::optional<bool> kOff = false;
constexpr std::optional<bool> kLeaves = std::nullopt;

struct RouteCase {
    const char* name;
    QString location;
    QVariant extra;
    bool internal;
    QString screen;
    QVariantMap values;
    std::optional<bool> bar;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class AppRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(AppRoute, ShowsItsScreenWithTheParsedArgumentsAndSetsTheBar) {
    const RouteCase& c = GetParam();
    const NetworkScope network(c.internal);
    for (const bool before : {true, false}) {
        RouteTable table;
        table.store.setShowNavBar(before);
        table.router->go(c.location, c.extra);
        const PlaceholderPage* page = table.page();
        ASSERT_NE(page, nullptr) << table.error().toStdString();
        EXPECT_EQ(page->args().screen, c.screen);
        EXPECT_EQ(page->args().values, c.values);
        EXPECT_EQ(table.store.showNavBar().get(), c.bar.value_or(before)) << "bar before: " << before;
    }
}

const QVariantMap kNone;
const QVariantMap kDevice{
    {"macAddress", "AA:BB"}, {"deviceId", 3}, {"deviceType", 2}, {"deviceName", "Ring"}};

QVariantMap ints(std::initializer_list<std::pair<const char*, qint64>> values) {
    QVariantMap map;
    for (const auto& [key, value] : values) {
        map.insert(key, value);
    }
    return map;
}

QVariantMap entryValues(const char* last, qint64 lastValue) {
    return ints({{"tableType", 1},
                 {"jsonId", 2},
                 {"targetId", 3},
                 {"parentId", 4},
                 {"groupId", 5},
                 {"nodeId", 6},
                 {"revertId", 7},
                 {"revertType", 8},
                 {"revertNodeId", 9},
                 {last, lastValue}});
}

QVariantMap with(QVariantMap map, const QVariantMap& more) {
    map.insert(more);
    return map;
}

const QVariantMap kCardDefaults = ints({{"tableType", 3},
                                        {"tplId", 12},
                                        {"taskId", -1},
                                        {"twinId", -1},
                                        {"userId", -1},
                                        {"nodeId", 0},
                                        {"productLine", 1},
                                        {"groupId", 0},
                                        {"parentId", 0},
                                        {"flowType", 0}});

const QVariantMap kPreInquiryDefaults{
    {"subject", QVariant()}, {"title", "AI 预问诊"},   {"tableType", 25},
    {"tplId", -1},           {"modeType", 1},          {"productLine", 3},
    {"twinId", QVariant()},  {"doctorId", QVariant()}, {"extra", QVariantMap()}};

INSTANTIATE_TEST_SUITE_P(
    EveryRoute, AppRoute,
    ::testing::Values(
        RouteCase{"Harness", "/harness", {}, false, "HarnessSettingsPanel", kNone, kOn},
        RouteCase{"HarnessDetailDefaults",
                  "/harness/detail",
                  {},
                  false,
                  "HarnessDetailSettingsPage",
                  {{"product", 1},
                   {"layer", "tessary"},
                   {"clientPlatform", "desktop"},
                   {"executionProfile", "full"},
                   {"languageType", QVariant()}},
                  kOn},
        RouteCase{"HarnessDetailGiven",
                  "/harness/detail",
                  QVariantMap{{"product", 2}, {"layer", "kivo"}, {"languageType", 3}},
                  false,
                  "HarnessDetailSettingsPage",
                  {{"product", 2},
                   {"layer", "kivo"},
                   {"clientPlatform", "desktop"},
                   {"executionProfile", "full"},
                   {"languageType", 3}},
                  kOn},
        RouteCase{"Loading", "/", {}, false, "LoadingScreen", kNone, kLeaves},
        RouteCase{"Login", "/login", {}, false, "LoginScreen", kNone, kLeaves},
        RouteCase{"Code", "/login/code/13800000000", {}, false, "CodeScreen", kNone, kOff},
        RouteCase{"Protocol", "/login/protocol/2", {}, false, "ProtocolScreen", ints({{"type", 2}}), kOff},
        RouteCase{"Review", "/login/review/5", {}, false, "ReviewScreen", ints({{"status", 5}}), kOff},
        RouteCase{"Register", "/login/register", {}, false, "RegisterAccount", kNone, kOff},
        RouteCase{"AppSelection", "/appSelection", {}, false, "AppSelectionScreen", kNone, kLeaves},
        RouteCase{"Error", "/error", {}, false, "ErrorScreen", kNone, kLeaves},
        RouteCase{"Resource", "/resource", {}, false, "ResearchResourceLibraryPage", kNone, kOn},
        RouteCase{"PraxisBench",
                  "/resource/praxis-bench?libraryId=L1",
                  {},
                  false,
                  "ResearchPraxisBenchPage",
                  {{"libraryId", "L1"}},
                  kOff},
        RouteCase{"PraxisBenchNoQuery",
                  "/resource/praxis-bench",
                  {},
                  false,
                  "ResearchPraxisBenchPage",
                  {{"libraryId", QVariant()}},
                  kOff},
        RouteCase{"CreativeBench",
                  "/resource/creative-bench?draftId=d-9",
                  {},
                  false,
                  "ResearchCreativeBenchPage",
                  {{"draftId", "d-9"}},
                  kOff},
        RouteCase{"Scholar", "/scholar", {}, false, "ScholarBenchPermissionGate", kNone, kOff},
        RouteCase{"Home", "/home", {}, false, "WelcomeScreen", kNone, kOn},
        RouteCase{"Dashboard", "/dashboard", {}, false, "Dashboard", kNone, kOn},
        RouteCase{"DashboardUserData",
                  "/dashboard/userdata/3",
                  {},
                  false,
                  "UserDataScreen",
                  ints({{"pageIndex", 3}}),
                  kOff},
        RouteCase{"ExportConfig",
                  "/dashboard/export/config",
                  QVariantMap{{"projectId", 4}},
                  false,
                  "ExportConfigScreen",
                  {{"projectId", 4}, {"groupId", QVariant()}},
                  kOff},
        RouteCase{"ExportConfigNoExtra",
                  "/dashboard/export/config",
                  {},
                  false,
                  "ExportConfigScreen",
                  {{"projectId", QVariant()}, {"groupId", QVariant()}},
                  kOff},
        RouteCase{"Evaluator", "/evaluator", {}, false, "EvaluatorScreen", kNone, kOn},
        RouteCase{"Records", "/records", {}, false, "RecordScreen", kNone, kOn},
        RouteCase{"Compare",
                  "/records/compare/7/12",
                  {},
                  false,
                  "CompareScreen",
                  ints({{"tableId", 7}, {"tableType", 12}}),
                  kOff},
        RouteCase{"Project", "/project", {}, false, "ProjectScreen", kNone, kOn},
        RouteCase{"ProjectDetail",
                  "/project/detail/9",
                  {},
                  false,
                  "ProjectDetailWidget",
                  ints({{"projectId", 9}}),
                  kOff},
        RouteCase{"FlowEditor",
                  "/project/flow/editor/11",
                  {},
                  false,
                  "NavFlowEditor",
                  ints({{"navId", 11}, {"productLine", framework::Config::productLine}}),
                  kOff},
        RouteCase{"Solution", "/solution", {}, false, "ResearchSolutionHubPage", kNone, kOn},
        RouteCase{"SolutionConfiguration",
                  "/solution/configuration",
                  {},
                  false,
                  "ResearchSolutionConfigurationPage",
                  kNone,
                  kOn},
        RouteCase{"SolutionDetail",
                  "/solution/detail/abc",
                  {},
                  false,
                  "ResearchSolutionDetailPage",
                  {{"solutionId", "abc"}},
                  kOff},
        RouteCase{"SolutionBinding",
                  "/solution/binding/abc?version=2",
                  {},
                  false,
                  "ResearchSolutionBindingPage",
                  {{"solutionId", "abc"}, {"version", "2"}},
                  kOff},
        RouteCase{
            "SolutionCompose", "/solution/compose", {}, false, "ResearchSolutionComposerPage", kNone, kOff},
        RouteCase{"SolutionComposeDraftIsTheSamePage",
                  "/solution/compose/7",
                  {},
                  false,
                  "ResearchSolutionComposerPage",
                  kNone,
                  kOff},
        RouteCase{"SolutionExecutions",
                  "/solution/executions",
                  {},
                  false,
                  "ResearchSolutionExecutionPage",
                  {{"embedded", false}},
                  kOn},
        RouteCase{
            "SolutionReports", "/solution/reports", {}, false, "ResearchSolutionReportPage", kNone, kOn},
        RouteCase{
            "SolutionQuality", "/solution/quality", {}, false, "ResearchSolutionQualityPage", kNone, kOn},
        RouteCase{"SolutionLongitudinal",
                  "/solution/longitudinal?solutionId=s1",
                  {},
                  false,
                  "ResearchSolutionLongitudinalPage",
                  {{"solutionId", "s1"}},
                  kOn},
        RouteCase{"SolutionLongitudinalNoQuery",
                  "/solution/longitudinal",
                  {},
                  false,
                  "ResearchSolutionLongitudinalPage",
                  {{"solutionId", QVariant()}},
                  kOn},
        RouteCase{"Group", "/group", {}, false, "GroupScreen", kNone, kOn},
        RouteCase{"Data", "/data", {}, false, "UserDataScreen", ints({{"pageIndex", 0}}), kOn},
        RouteCase{"DataCached", "/data/cached", {}, false, "SubjectCached", kNone, kOff},
        RouteCase{"Schedule", "/schedule", {}, false, "ScheduleScreen", kNone, kOn},
        RouteCase{
            "ScheduleSubTask", "/schedule/subTask/1/2/3/4", QVariantMap(), false, "ScheduleConfigSubWidget",
            with(ints({{"groupId", 1}, {"parentId", 2}, {"navType", 3}, {"navId", 4}, {"navEndTime", 0}}),
                 {{"title", ""}}),
            kOff},
        RouteCase{
            "ScheduleSubTaskGiven", "/schedule/subTask/1/2/3/4",
            QVariantMap{{"title", "T"}, {"navEndTime", 99}}, false, "ScheduleConfigSubWidget",
            with(ints({{"groupId", 1}, {"parentId", 2}, {"navType", 3}, {"navId", 4}, {"navEndTime", 99}}),
                 {{"title", "T"}}),
            kOff},
        RouteCase{"Subject", "/subject", {}, false, "SubjectScreen", kNone, kOn},
        RouteCase{"SubjectHome", "/subject/home", {}, false, "ResearchUserModeHomePage", kNone, kOff},
        RouteCase{"SubjectRecord", "/subject/record", {}, false, "RecorderScreen", kNone, kOff},
        RouteCase{"SubjectDetailInternalSubjectMode",
                  "/subject/detail",
                  QVariantMap{{"isSubjectMode", true}},
                  true,
                  "InternalSubject",
                  {{"tabIndex", 1}, {"isSubjectMode", true}},
                  kOff},
        RouteCase{"SubjectDetailInternal",
                  "/subject/detail",
                  {},
                  true,
                  "InternalSubject",
                  {{"tabIndex", 1}, {"isSubjectMode", false}},
                  kOff},
        RouteCase{"SubjectDetailExternalIgnoresTheExtra", "/subject/detail",
                  QVariantMap{{"isSubjectMode", true}}, false, "SubjectDetail", ints({{"tabIndex", 1}}),
                  kOff},
        RouteCase{"SubjectDetailTabInternal",
                  "/subject/detail/2",
                  QVariantMap{{"isSubjectMode", true}},
                  true,
                  "InternalSubject",
                  {{"tabIndex", 2}, {"isSubjectMode", false}},
                  kOff},
        RouteCase{"SubjectDetailTabExternal",
                  "/subject/detail/2",
                  {},
                  false,
                  "SubjectDetail",
                  ints({{"tabIndex", 2}}),
                  kOff},
        RouteCase{
            "SubjectHealthy", "/subject/healthy/8", {}, false, "SubjectHealthy", ints({{"userId", 8}}), kOff},
        RouteCase{"SubjectCached", "/subject/cached", {}, false, "SubjectCached", kNone, kOff},
        RouteCase{"SubjectCachedReport",
                  "/subject/cached/psyReportReview",
                  "report-1",
                  false,
                  "PsyReviewWidget",
                  {{"report", "report-1"}, {"title", "报告查看"}},
                  kOff},
        RouteCase{"SubjectReport",
                  "/subject/psyReportReview",
                  "report-2",
                  false,
                  "PsyReviewWidget",
                  {{"report", "report-2"}, {"title", "报告查看"}},
                  kOff},
        RouteCase{"SubjectLocal", "/subject/local", {}, false, "LocalScreen", {{"showAppBar", true}}, kOff},
        RouteCase{"SubjectBiosignal",
                  "/subject/biosignal",
                  {},
                  false,
                  "BiosignalScreen",
                  {{"showAppBar", true}, {"fromCached", false}},
                  kOff},
        RouteCase{"SubjectResources", "/subject/resources", {}, false, "ResourcesScreen", kNone, kOff},
        RouteCase{"SubjectConnect", "/subject/connect", kDevice, false, "DeviceDebugWidget", kDevice, kOff},
        RouteCase{
            "SubjectDevice", "/subject/device/6", {}, false, "DeviceScreen", ints({{"deviceId", 6}}), kOff},
        RouteCase{"DataEntry",
                  "/subject/detail/entry/1/2/3/4/5/6/7/8/9/10",
                  {},
                  false,
                  "SubjectDataEntry",
                  with(entryValues("twinId", 10), {{"phase", "0W"}}),
                  kOff},
        RouteCase{"DataEntryPhase", "/subject/detail/entry/1/2/3/4/5/6/7/8/9/10",
                  QVariantMap{{"phase", "4W"}}, false, "SubjectDataEntry",
                  with(entryValues("twinId", 10), {{"phase", "4W"}}), kOff},
        RouteCase{"TaskCardWithoutExtra",
                  "/subject/detail/card/3/12",
                  {},
                  false,
                  "TaskCardScreen",
                  kCardDefaults,
                  kOff},
        RouteCase{"TaskCardExtraNotAMap", "/subject/detail/card/3/12", "x", false, "TaskCardScreen",
                  kCardDefaults, kOff},
        RouteCase{"TaskCardWithMap", "/subject/detail/card/3/12",
                  QVariantMap{{"taskId", 5}, {"productLine", 2}}, false, "TaskCardScreen",
                  with(kCardDefaults, ints({{"taskId", 5}, {"productLine", 2}})), kOff},
        RouteCase{"DeviceEntryTestMode",
                  "/subject/detail/deviceEntry/1/2/3/4/5/6/7/8/9/10/1",
                  {},
                  false,
                  "DeviceDataMixCardView",
                  with(entryValues("userId", 10), {{"isTestMode", true}}),
                  kOff},
        RouteCase{"DeviceEntry",
                  "/subject/detail/deviceEntry/1/2/3/4/5/6/7/8/9/10/2",
                  {},
                  false,
                  "DeviceDataMixCardView",
                  with(entryValues("userId", 10), {{"isTestMode", false}}),
                  kOff},
        RouteCase{"SubjectDetailReport",
                  "/subject/detail/psyReportReview",
                  "report-3",
                  false,
                  "PsyReviewWidget",
                  {{"report", "report-3"}, {"title", "报告查看"}},
                  kOff},
        RouteCase{"HtpView", "/subject/detail/htp/view/4", {}, false, "HtpView", ints({{"dataId", 4}}), kOff},
        RouteCase{"Patients", "/patients", {}, false, "InternalPatients", kNone, kOff},
        RouteCase{
            "PatientDetail", "/patients/detail", {}, false, "InternalPatient", ints({{"argument", 0}}), kOff},
        RouteCase{"Outpatients", "/outpatients", {}, false, "InternalOutpatients", kNone, kOff},
        RouteCase{"Permission", "/permission", {}, false, "PermissionScreen", kNone, kOn},
        RouteCase{"ExpertDetail",
                  "/permission/expert/Quenby/3/100",
                  {},
                  false,
                  "ExpertDetailScreen",
                  ints({{"userId", 3}, {"userType", 100}}),
                  kOn},
        RouteCase{"Scoring", "/scoring", {}, false, "ScoringScreen", kNone, kOn},
        RouteCase{"ScoringBench", "/scoring/bench", {}, false, "ScoringBench", kNone, kOff},
        RouteCase{"Dialog", "/dialog", {}, false, "DialogScreen", kNone, kOn},
        RouteCase{"DialogBench",
                  "/dialog/bench",
                  {},
                  false,
                  "DialogBench",
                  ints({{"workflowId", framework::Config::workflowId()}}),
                  kOff},
        RouteCase{"Model", "/model", {}, false, "ModelScreen", kNone, kOn},
        RouteCase{"History", "/history", {}, false, "HistoryScreen", kNone, kOn},
        RouteCase{"Map", "/map", {}, false, "ResearchVuzuzuMapValidationScreen", kNone, kOff},
        RouteCase{"Nearby", "/nearby", {}, false, "NearbyScreen", kNone, kOn},
        RouteCase{"Agent", "/agent", {}, false, "ResearchPlatform", kNone, kOn},
        RouteCase{"AgentTemplate",
                  "/agent/template/5",
                  {},
                  false,
                  "TemplateScreen",
                  ints({{"templateId", 5}}),
                  kOff},
        RouteCase{"AgentDetail", "/agent/detail/6", {}, false, "BenchScreen", ints({{"agentId", 6}}), kOff},
        RouteCase{
            "AgentDataRow", "/agent/datarow/7", {}, false, "DataRowScreen", ints({{"datasetId", 7}}), kOff},
        RouteCase{
            "AgentDataset", "/agent/dataset/8", {}, false, "DatasetScreen", ints({{"datasetId", 8}}), kOff},
        RouteCase{
            "DatasetDetail", "/dataset/detail/9", {}, false, "DatasetScreen", ints({{"datasetId", 9}}), kOff},
        RouteCase{"Device", "/device", {}, false, "DeviceScreen", ints({{"deviceId", -1}}), kOn},
        RouteCase{"DeviceConnect", "/device/connect", kDevice, false, "DeviceDebugWidget", kDevice, kOff},
        RouteCase{"DeviceFinder", "/device/finder", {}, false, "DeviceFinderScreen", kNone, kOff},
        RouteCase{"Profile",
                  "/profile",
                  {},
                  false,
                  "ProfileScreen",
                  {{"firstOption", true}, {"secondOption", true}},
                  kOn},
        RouteCase{"Manual", "/manual", {}, false, "UserManualScreen", kNone, kOn},
        RouteCase{"PreInquiryWithoutExtra",
                  "/preinquiry",
                  {},
                  false,
                  "PreInquiryScreen",
                  kPreInquiryDefaults,
                  kOff},
        RouteCase{"Kivos", "/kivos", {}, false, "KivoListPage", kNone, kOn},
        RouteCase{"KivoConfig", "/kivos/3/config", {}, false, "KivoConfigPage", ints({{"kivoId", 3}}), kOff},
        RouteCase{"KivoChat",
                  "/kivos/ws-1/chat",
                  QVariantMap{{"a", 1}},
                  false,
                  "KivoChatPage",
                  {{"kivoId", "ws-1"}, {"launchArgs", QVariant()}},
                  kOff},
        RouteCase{"KivoDashboard",
                  "/kivos/3/dashboard",
                  {},
                  false,
                  "KivoDashboardPage",
                  ints({{"kivoId", 3}}),
                  kLeaves}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppRoutes, LocationsNoRouteMatchesShowTheBuiltInErrorPage) {
    RouteTable table;
    for (const char* location : {"/velfx", "/subject/unknown", "/dashboard/userdata", "/kivos/3"}) {
        table.router->go(location);
        EXPECT_EQ(table.page(), nullptr) << location;
        EXPECT_TRUE(table.error().contains("No route")) << location;
    }
}

TEST(AppRoutes, ArgumentsOfTheWrongShapeShowTheErrorPage) {
    RouteTable table;
    const std::vector<std::pair<QString, QVariant>> cases{
        {"/login/review/pending", {}},
        {"/subject/detail/card/3/x", {}},
        {"/subject/connect", {}},
        {"/subject/connect", QVariantMap{{"macAddress", "AA"}, {"deviceId", 1}, {"deviceType", 2}}},
        {"/schedule/subTask/1/2/3/4", {}},
        {"/schedule/edit", QVariantMap{{"groupId", 1}}},
    };
    for (const auto& [location, extra] : cases) {
        table.router->go(location, extra);
        EXPECT_EQ(table.page(), nullptr) << location.toStdString();
        EXPECT_FALSE(table.error().isEmpty()) << location.toStdString();
    }
}

TEST(AppRoutes, ScheduleEditReadsItsRequiredExtraMap) {
    RouteTable table;
    framework::NavCategory category;
    category.text = "plan";
    QVariantMap extra{{"groupId", 1},
                      {"parentId", 2},
                      {"endTime", 3},
                      {"groupName", "G"},
                      {"editPermission", true},
                      {"executePermission", false},
                      {"navCategory", QVariant::fromValue(category)}};
    table.router->go("/schedule/edit", extra);
    ASSERT_NE(table.page(), nullptr) << table.error().toStdString();
    const QVariantMap& values = table.page()->args().values;
    EXPECT_EQ(values.value("groupId"), 1);
    EXPECT_EQ(values.value("endTime"), 3);
    EXPECT_EQ(values.value("groupName"), "G");
    EXPECT_EQ(values.value("editPermission"), true);
    EXPECT_EQ(values.value("executePermission"), false);
    EXPECT_EQ(values.value("bottomPadding").toDouble(), 0.0);
    EXPECT_EQ(values.value("closeLabel"), "关闭");
    EXPECT_EQ(values.value("navCategory").value<framework::NavCategory>().text, "plan");
    EXPECT_FALSE(table.store.showNavBar().get());

    extra.insert("navCategory", "plan");
    table.router->go("/schedule/edit", extra);
    EXPECT_TRUE(table.error().contains("navCategory"));
}

QVariantMap preInquiryValues(RouteTable& table, const QVariant& extra) {
    table.router->go("/preinquiry", extra);
    EXPECT_NE(table.page(), nullptr) << table.error().toStdString();
    return table.page() ? table.page()->args().values : QVariantMap();
}

TEST(AppRoutes, PreInquiryTakesItsSubjectFromTheJsonTextFirst) {
    RouteTable table;
    const QString json = QString::fromStdString(framework::toJson(testSubject(17, "王五")).dump());

    QVariantMap values = preInquiryValues(table, QVariantMap{{"subjectJson", json}, {"doctorId", 4}});
    ASSERT_TRUE(values.value("subject").canConvert<models::UserSubject>());
    EXPECT_EQ(values.value("subject").value<models::UserSubject>().name, "王五");
    EXPECT_EQ(values.value("title"), "王五");
    EXPECT_EQ(values.value("twinId"), 17);
    EXPECT_EQ(values.value("doctorId"), 4);
    EXPECT_EQ(values.value("extra").toMap().value("doctorId"), 4) << "the whole extra map goes along";

    const QVariantMap subjectMap = QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
    values = preInquiryValues(table, QVariantMap{{"subjectJson", "{not json"}, {"subject", subjectMap}});
    EXPECT_FALSE(values.value("subject").isValid()) << "the map is not consulted after a non-empty text";
    EXPECT_EQ(values.value("title"), "AI 预问诊");
    EXPECT_FALSE(values.value("twinId").isValid());

    values = preInquiryValues(table, QVariantMap{{"subjectJson", ""},
                                                 {"subject", subjectMap},
                                                 {"twinId", -1},
                                                 {"title", "标题"},
                                                 {"tableType", 3}});
    EXPECT_EQ(values.value("subject").value<models::UserSubject>().id, 17);
    EXPECT_EQ(values.value("title"), "标题");
    EXPECT_EQ(values.value("twinId"), -1);
    EXPECT_EQ(values.value("tableType"), 3);
}

TEST(AppRoutes, KivoRoutesOpenTheChatAndCarryLaunchArguments) {
    RouteTable table;
    table.router->go("/kivos");
    table.page()->args().run("open", 12);
    table.router->go("/kivos/5/dashboard");
    table.page()->args().run("openChat");
    EXPECT_EQ(table.wentTo, QStringList({"/kivos/12/chat", "/kivos/5/chat"}));

    KivoChatLaunchArgs launch;
    launch.initialPrompt = "hello";
    table.router->go("/kivos/5/chat", QVariant::fromValue(launch));
    EXPECT_EQ(table.page()->args().values.value("launchArgs").value<KivoChatLaunchArgs>().initialPrompt,
              "hello");
}

TEST(AppRoutes, WorkspaceDashboardKeepsTheBarOfThePageBefore) {
    RouteTable table;
    table.router->go("/kivos/5/chat");
    table.router->go("/kivos/5/dashboard");
    EXPECT_FALSE(table.store.showNavBar().get());
    table.router->go("/kivos");
    table.router->go("/kivos/5/dashboard");
    EXPECT_TRUE(table.store.showNavBar().get());
}

TEST(AppRoutes, RegisteredScreensReplaceThePlaceholders) {
    auto screens = std::make_shared<ScreenRegistry>();
    QVariantMap seen;
    screens->add("UserDataScreen", [&seen](const ScreenArgs& args) -> QWidget* {
        seen = args.values;
        return new QLabel("user data");
    });
    RouteTable table(screens);
    table.router->go("/dashboard/userdata/4");
    EXPECT_EQ(qobject_cast<QLabel*>(table.router->currentPage())->text(), "user data");
    EXPECT_EQ(seen.value("pageIndex"), 4);
    table.router->go("/dashboard");
    EXPECT_NE(table.page(), nullptr);
}

TEST(AppRoutes, ShellRoutesShareOneFrameAndRootRoutesFillTheWindow) {
    RouteTable table;
    table.router->go("/dashboard");
    QWidget* frame = table.router->view()->findChild<QWidget*>("shellFrame");
    ASSERT_NE(frame, nullptr);
    table.router->go("/subject/detail/2");
    EXPECT_EQ(table.router->view()->findChild<QWidget*>("shellFrame"), frame);
    EXPECT_TRUE(frame->isAncestorOf(table.router->currentPage()));
    table.router->go("/login");
    EXPECT_FALSE(frame->isAncestorOf(table.router->currentPage()));
}

}  // namespace
}  // namespace qd::client

namespace qd::client {
namespace {

TEST(AppRoutes, TheDeveloperPickerPageExistsOnlyWhenRegistered) {
    RouteTable plain;
    plain.router->go("/dev/pickers");
    EXPECT_TRUE(plain.error().contains("No route"));

    auto screens = std::make_shared<ScreenRegistry>();
    registerDevelopmentScreens(*screens);
    RouteTable developer(screens);
    developer.router->go("/dev/pickers");
    EXPECT_NE(qobject_cast<widgets::DatePickerDemoPage*>(developer.router->currentPage()), nullptr);
    EXPECT_TRUE(developer.store.showNavBar().get());
}

}  // namespace
}  // namespace qd::client
