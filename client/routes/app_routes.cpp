#include "client/routes/app_routes.h"

#include "client/routes/kivo_chat_launch_args.h"
#include "client/routes/pre_inquiry_args.h"
#include "framework/config/config.h"
#include "framework/models/navigation/nav_category.h"
#include "framework/router/route_error.h"

#include <QStringList>

namespace qd::client {

using framework::ExtraMap;
using framework::PageBuilder;
using framework::Route;
using framework::RouteError;
using framework::RouteState;

namespace {

constexpr bool kOn = true;
constexpr bool kOff = false;
constexpr std::optional<bool> kLeaves = std::nullopt;

using ArgsReader = std::function<void(const RouteState&, ScreenArgs&)>;

QVariant optionalValue(const std::optional<qint64>& value) {
    return value ? QVariant(*value) : QVariant();
}

QVariant optionalValue(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

// A builder that names its screen per build (the subject detail differs by network).
PageBuilder screenBuilder(const AppRouteContext& context, std::function<QString()> name, ArgsReader read) {
    auto screens = context.screens;
    return [screens, name = std::move(name), read = std::move(read)](const RouteState& state) -> QWidget* {
        ScreenArgs args;
        args.screen = name();
        args.route = state;
        if (read) {
            read(state, args);
        }
        return screens->build(args);
    };
}

PageBuilder screen(const AppRouteContext& context, const QString& name, ArgsReader read = {}) {
    return screenBuilder(
        context, [name] { return name; }, std::move(read));
}

// The path parameters as integers under their own names.
ArgsReader intParameters(QStringList names) {
    return [names = std::move(names)](const RouteState& state, ScreenArgs& args) {
        for (const QString& name : names) {
            args.values.insert(name, state.intParameter(name));
        }
    };
}

ArgsReader fixedValues(QVariantMap values) {
    return [values = std::move(values)](const RouteState&, ScreenArgs& args) { args.values.insert(values); };
}

// An extra that the route requires to be a map.
ExtraMap requiredMap(const RouteState& state) {
    ExtraMap map(state.extra);
    if (!map.isMap()) {
        throw RouteError(QStringLiteral("%1 needs an extra map").arg(state.fullPath));
    }
    return map;
}

void readDeviceConnection(const RouteState& state, ScreenArgs& args) {
    const ExtraMap map = requiredMap(state);
    args.values.insert(QStringLiteral("macAddress"), map.requiredText(QStringLiteral("macAddress")));
    args.values.insert(QStringLiteral("deviceId"), map.requiredInteger(QStringLiteral("deviceId")));
    args.values.insert(QStringLiteral("deviceType"), map.requiredInteger(QStringLiteral("deviceType")));
    args.values.insert(QStringLiteral("deviceName"), map.requiredText(QStringLiteral("deviceName")));
}

void readReport(const RouteState& state, ScreenArgs& args) {
    args.values.insert(QStringLiteral("report"), state.extra);
    args.values.insert(QStringLiteral("title"), QStringLiteral("报告查看"));
}

Route psyReportReview(const AppRouteContext& context) {
    return Route::page(QStringLiteral("psyReportReview"),
                       screen(context, QStringLiteral("PsyReviewWidget"), readReport), kOff)
        .sliding();
}

void readScheduleEdit(const RouteState& state, ScreenArgs& args) {
    const ExtraMap map = requiredMap(state);
    for (const char* key : {"groupId", "parentId", "endTime"}) {
        args.values.insert(QString::fromLatin1(key), map.requiredInteger(QString::fromLatin1(key)));
    }
    args.values.insert(QStringLiteral("groupName"), map.requiredText(QStringLiteral("groupName")));
    const QVariant category = map.requiredValue(QStringLiteral("navCategory"));
    if (category.metaType() != QMetaType::fromType<framework::NavCategory>()) {
        throw RouteError(
            QStringLiteral("The navigation's extra value \"navCategory\" must be a NavCategory"));
    }
    args.values.insert(QStringLiteral("navCategory"), category);
    args.values.insert(QStringLiteral("editPermission"),
                       map.requiredBoolean(QStringLiteral("editPermission")));
    args.values.insert(QStringLiteral("executePermission"),
                       map.requiredBoolean(QStringLiteral("executePermission")));
    args.values.insert(QStringLiteral("bottomPadding"), map.number(QStringLiteral("bottomPadding"), 0));
    args.values.insert(QStringLiteral("closeLabel"), QStringLiteral("关闭"));
    args.values.insert(QStringLiteral("closeIcon"), QStringLiteral("close"));
}

void readScheduleSubTask(const RouteState& state, ScreenArgs& args) {
    intParameters({QStringLiteral("groupId"), QStringLiteral("parentId"), QStringLiteral("navType"),
                   QStringLiteral("navId")})(state, args);
    const ExtraMap map = requiredMap(state);
    args.values.insert(QStringLiteral("title"), map.text(QStringLiteral("title"), QString()));
    args.values.insert(QStringLiteral("navEndTime"), map.integer(QStringLiteral("navEndTime"), 0));
}

// The subject detail: the internal network and its demonstration show the internal page, which
// also knows the subject mode; the external network shows the plain detail.
PageBuilder subjectDetail(const AppRouteContext& context, bool tabFromPath) {
    return screenBuilder(
        context,
        [] {
            return framework::Config::isInternal ? QStringLiteral("InternalSubject")
                                                 : QStringLiteral("SubjectDetail");
        },
        [tabFromPath](const RouteState& state, ScreenArgs& args) {
            const qint64 tab = tabFromPath ? state.intParameter(QStringLiteral("tabIndex")) : 1;
            args.values.insert(QStringLiteral("tabIndex"), tab);
            if (framework::Config::isInternal) {
                const bool subjectMode =
                    !tabFromPath && state.extraMap().boolean(QStringLiteral("isSubjectMode"), false);
                args.values.insert(QStringLiteral("isSubjectMode"), subjectMode);
            }
        });
}

const QStringList kEntryParameters{"tableType", "jsonId",   "targetId",   "parentId",    "groupId",
                                   "nodeId",    "revertId", "revertType", "revertNodeId"};

QString pathOf(const QString& head, const QStringList& parameters) {
    QString path = head;
    for (const QString& parameter : parameters) {
        path += QStringLiteral("/:") + parameter;
    }
    return path;
}

std::vector<Route> subjectDetailChildren(const AppRouteContext& context) {
    const QStringList entry = kEntryParameters + QStringList{QStringLiteral("twinId")};
    const QStringList deviceEntry = kEntryParameters + QStringList{QStringLiteral("userId")};
    std::vector<Route> children;
    children.push_back(Route::page(
        pathOf(QStringLiteral("entry"), entry),
        screen(context, QStringLiteral("SubjectDataEntry"),
               [entry](const RouteState& state, ScreenArgs& args) {
                   intParameters(entry)(state, args);
                   args.values.insert(QStringLiteral("phase"),
                                      state.extraMap().text(QStringLiteral("phase"), QStringLiteral("0W")));
               }),
        kOff));
    children.push_back(Route::page(
        QStringLiteral("card/:tableType/:tplId"),
        screen(context, QStringLiteral("TaskCardScreen"),
               [](const RouteState& state, ScreenArgs& args) {
                   intParameters({QStringLiteral("tableType"), QStringLiteral("tplId")})(state, args);
                   // Without a map every value takes its default.
                   const ExtraMap map(state.extra);
                   const std::pair<const char*, qint64> defaults[] = {
                       {"taskId", -1},     {"twinId", -1}, {"userId", -1},  {"nodeId", 0},
                       {"productLine", 1}, {"groupId", 0}, {"parentId", 0}, {"flowType", 0}};
                   for (const auto& [key, fallback] : defaults) {
                       args.values.insert(QString::fromLatin1(key),
                                          map.integer(QString::fromLatin1(key), fallback));
                   }
               }),
        kOff));
    children.push_back(Route::page(
        pathOf(QStringLiteral("deviceEntry"), deviceEntry + QStringList{QStringLiteral("isTestMode")}),
        screen(context, QStringLiteral("DeviceDataMixCardView"),
               [deviceEntry](const RouteState& state, ScreenArgs& args) {
                   intParameters(deviceEntry)(state, args);
                   args.values.insert(QStringLiteral("isTestMode"),
                                      state.intParameter(QStringLiteral("isTestMode")) == 1);
               }),
        kOff));
    children.push_back(psyReportReview(context));
    children.push_back(Route::page(
        QStringLiteral("htp/view/:dataId"),
        screen(context, QStringLiteral("HtpView"), intParameters({QStringLiteral("dataId")})), kOff));
    return children;
}

std::vector<Route> subjectChildren(const AppRouteContext& context) {
    std::vector<Route> children;
    children.push_back(
        Route::page(QStringLiteral("home"), screen(context, QStringLiteral("ResearchUserModeHomePage")), kOff)
            .sliding());
    children.push_back(
        Route::page(QStringLiteral("record"), screen(context, QStringLiteral("RecorderScreen")), kOff));
    children.push_back(Route::page(QStringLiteral("detail"), subjectDetail(context, false), kOff,
                                   subjectDetailChildren(context)));
    children.push_back(Route::page(QStringLiteral("detail/:tabIndex"), subjectDetail(context, true), kOff));
    children.push_back(Route::page(
        QStringLiteral("healthy/:userId"),
        screen(context, QStringLiteral("SubjectHealthy"), intParameters({QStringLiteral("userId")})), kOff));
    children.push_back(Route::page(QStringLiteral("cached"), screen(context, QStringLiteral("SubjectCached")),
                                   kOff, {psyReportReview(context)}));
    children.push_back(psyReportReview(context));
    children.push_back(Route::page(
        QStringLiteral("local"),
        screen(context, QStringLiteral("LocalScreen"), fixedValues({{"showAppBar", true}})), kOff));
    children.push_back(Route::page(QStringLiteral("biosignal"),
                                   screen(context, QStringLiteral("BiosignalScreen"),
                                          fixedValues({{"showAppBar", true}, {"fromCached", false}})),
                                   kOff));
    children.push_back(
        Route::page(QStringLiteral("resources"), screen(context, QStringLiteral("ResourcesScreen")), kOff)
            .sliding());
    children.push_back(Route::page(QStringLiteral("connect"),
                                   screen(context, QStringLiteral("DeviceDebugWidget"), readDeviceConnection),
                                   kOff));
    children.push_back(Route::page(
        QStringLiteral("device/:deviceId"),
        screen(context, QStringLiteral("DeviceScreen"), intParameters({QStringLiteral("deviceId")})), kOff));
    return children;
}

std::vector<Route> solutionChildren(const AppRouteContext& context) {
    std::vector<Route> children;
    children.push_back(Route::page(QStringLiteral("configuration"),
                                   screen(context, QStringLiteral("ResearchSolutionConfigurationPage")),
                                   kOn));
    children.push_back(Route::page(QStringLiteral("detail/:solutionId"),
                                   screen(context, QStringLiteral("ResearchSolutionDetailPage"),
                                          [](const RouteState& state, ScreenArgs& args) {
                                              args.values.insert(
                                                  QStringLiteral("solutionId"),
                                                  state.textParameter(QStringLiteral("solutionId")));
                                          }),
                                   kOff));
    children.push_back(
        Route::page(QStringLiteral("binding/:solutionId"),
                    screen(context, QStringLiteral("ResearchSolutionBindingPage"),
                           [](const RouteState& state, ScreenArgs& args) {
                               args.values.insert(QStringLiteral("solutionId"),
                                                  state.textParameter(QStringLiteral("solutionId")));
                               args.values.insert(QStringLiteral("version"),
                                                  optionalValue(state.query(QStringLiteral("version"))));
                           }),
                    kOff));
    children.push_back(Route::page(QStringLiteral("compose"),
                                   screen(context, QStringLiteral("ResearchSolutionComposerPage")), kOff));
    children.push_back(Route::page(QStringLiteral("compose/:draftId"),
                                   screen(context, QStringLiteral("ResearchSolutionComposerPage")), kOff));
    children.push_back(Route::page(
        QStringLiteral("executions"),
        screen(context, QStringLiteral("ResearchSolutionExecutionPage"), fixedValues({{"embedded", false}})),
        kOn));
    children.push_back(Route::page(QStringLiteral("reports"),
                                   screen(context, QStringLiteral("ResearchSolutionReportPage")), kOn));
    children.push_back(Route::page(QStringLiteral("quality"),
                                   screen(context, QStringLiteral("ResearchSolutionQualityPage")), kOn));
    children.push_back(Route::page(QStringLiteral("longitudinal"),
                                   screen(context, QStringLiteral("ResearchSolutionLongitudinalPage"),
                                          [](const RouteState& state, ScreenArgs& args) {
                                              args.values.insert(
                                                  QStringLiteral("solutionId"),
                                                  optionalValue(state.query(QStringLiteral("solutionId"))));
                                          }),
                                   kOn));
    return children;
}

void readPreInquiry(const RouteState& state, ScreenArgs& args) {
    const PreInquiryArgs pre = PreInquiryArgs::fromExtra(state.extra);
    args.values.insert(QStringLiteral("subject"),
                       pre.subject ? QVariant::fromValue(*pre.subject) : QVariant());
    args.values.insert(QStringLiteral("title"), pre.title);
    args.values.insert(QStringLiteral("tableType"), pre.tableType);
    args.values.insert(QStringLiteral("tplId"), pre.tplId);
    args.values.insert(QStringLiteral("modeType"), pre.modeType);
    args.values.insert(QStringLiteral("productLine"), pre.productLine);
    args.values.insert(QStringLiteral("twinId"), optionalValue(pre.twinId));
    args.values.insert(QStringLiteral("doctorId"), optionalValue(pre.doctorId));
    args.values.insert(QStringLiteral("extra"), pre.extra);
}

std::vector<Route> shellRoutes(const AppRouteContext& context) {
    const auto bare = [&context](const char* path, const char* name, std::optional<bool> navBar,
                                 std::vector<Route> children = {}) {
        return Route::page(QString::fromLatin1(path), screen(context, QString::fromLatin1(name)), navBar,
                           std::move(children));
    };
    std::vector<Route> routes;
    routes.push_back(bare(
        "/resource", "ResearchResourceLibraryPage", kOn,
        {Route::page(QStringLiteral("praxis-bench"),
                     screen(context, QStringLiteral("ResearchPraxisBenchPage"),
                            [](const RouteState& state, ScreenArgs& args) {
                                args.values.insert(QStringLiteral("libraryId"),
                                                   optionalValue(state.query(QStringLiteral("libraryId"))));
                            }),
                     kOff),
         Route::page(QStringLiteral("creative-bench"),
                     screen(context, QStringLiteral("ResearchCreativeBenchPage"),
                            [](const RouteState& state, ScreenArgs& args) {
                                args.values.insert(QStringLiteral("draftId"),
                                                   optionalValue(state.query(QStringLiteral("draftId"))));
                            }),
                     kOff)}));
    routes.push_back(bare("/scholar", "ScholarBenchPermissionGate", kOff));
    routes.push_back(bare("/home", "WelcomeScreen", kOn));
    routes.push_back(bare(
        "/dashboard", "Dashboard", kOn,
        {Route::page(
             QStringLiteral("userdata/:pageIndex"),
             screen(context, QStringLiteral("UserDataScreen"), intParameters({QStringLiteral("pageIndex")})),
             kOff),
         Route::page(QStringLiteral("export/config"),
                     screen(context, QStringLiteral("ExportConfigScreen"),
                            [](const RouteState& state, ScreenArgs& args) {
                                const ExtraMap map = state.extraMap();
                                args.values.insert(
                                    QStringLiteral("projectId"),
                                    optionalValue(map.optionalInteger(QStringLiteral("projectId"))));
                                args.values.insert(
                                    QStringLiteral("groupId"),
                                    optionalValue(map.optionalInteger(QStringLiteral("groupId"))));
                            }),
                     kOff)}));
    routes.push_back(bare("/evaluator", "EvaluatorScreen", kOn));
    routes.push_back(
        bare("/records", "RecordScreen", kOn,
             {Route::page(QStringLiteral("compare/:tableId/:tableType"),
                          screen(context, QStringLiteral("CompareScreen"),
                                 intParameters({QStringLiteral("tableId"), QStringLiteral("tableType")})),
                          kOff)}));
    routes.push_back(bare("/project", "ProjectScreen", kOn,
                          {Route::page(QStringLiteral("detail/:projectId"),
                                       screen(context, QStringLiteral("ProjectDetailWidget"),
                                              intParameters({QStringLiteral("projectId")})),
                                       kOff),
                           Route::page(QStringLiteral("flow/editor/:navId"),
                                       screen(context, QStringLiteral("NavFlowEditor"),
                                              [](const RouteState& state, ScreenArgs& args) {
                                                  args.values.insert(
                                                      QStringLiteral("navId"),
                                                      state.intParameter(QStringLiteral("navId")));
                                                  args.values.insert(QStringLiteral("productLine"),
                                                                     framework::Config::productLine);
                                              }),
                                       kOff)}));
    routes.push_back(bare("/solution", "ResearchSolutionHubPage", kOn, solutionChildren(context)));
    routes.push_back(bare("/group", "GroupScreen", kOn));
    routes.push_back(Route::page(
        QStringLiteral("/data"),
        screen(context, QStringLiteral("UserDataScreen"), fixedValues({{"pageIndex", 0}})), kOn,
        {Route::page(QStringLiteral("cached"), screen(context, QStringLiteral("SubjectCached")), kOff)}));
    routes.push_back(
        bare("/schedule", "ScheduleScreen", kOn,
             {Route::page(QStringLiteral("edit"),
                          screen(context, QStringLiteral("GroupNodeConfigWidget"), readScheduleEdit), kOff),
              Route::page(QStringLiteral("subTask/:groupId/:parentId/:navType/:navId"),
                          screen(context, QStringLiteral("ScheduleConfigSubWidget"), readScheduleSubTask),
                          kOff)}));
    routes.push_back(bare("/subject", "SubjectScreen", kOn, subjectChildren(context)));
    routes.push_back(
        bare("/patients", "InternalPatients", kOff,
             {Route::page(QStringLiteral("detail"),
                          screen(context, QStringLiteral("InternalPatient"), fixedValues({{"argument", 0}})),
                          kOff)}));
    routes.push_back(bare("/outpatients", "InternalOutpatients", kOff));
    routes.push_back(
        bare("/permission", "PermissionScreen", kOn,
             {Route::page(QStringLiteral("expert/:merchant/:userId/:userType"),
                          screen(context, QStringLiteral("ExpertDetailScreen"),
                                 intParameters({QStringLiteral("userId"), QStringLiteral("userType")})),
                          kOn)}));
    routes.push_back(bare("/scoring", "ScoringScreen", kOn, {bare("bench", "ScoringBench", kOff)}));
    routes.push_back(bare("/dialog", "DialogScreen", kOn,
                          {Route::page(QStringLiteral("bench"),
                                       screen(context, QStringLiteral("DialogBench"),
                                              [](const RouteState&, ScreenArgs& args) {
                                                  args.values.insert(QStringLiteral("workflowId"),
                                                                     framework::Config::workflowId());
                                              }),
                                       kOff)}));
    routes.push_back(bare("/model", "ModelScreen", kOn));
    routes.push_back(bare("/history", "HistoryScreen", kOn));
    routes.push_back(bare("/map", "ResearchVuzuzuMapValidationScreen", kOff));
    routes.push_back(bare("/nearby", "NearbyScreen", kOn));
    const auto agentChild = [&context](const char* path, const char* name, const char* parameter) {
        return Route::page(
            QString::fromLatin1(path),
            screen(context, QString::fromLatin1(name), intParameters({QString::fromLatin1(parameter)})),
            kOff);
    };
    routes.push_back(bare("/agent", "ResearchPlatform", kOn,
                          {agentChild("template/:templateId", "TemplateScreen", "templateId"),
                           agentChild("detail/:agentId", "BenchScreen", "agentId"),
                           agentChild("datarow/:datasetId", "DataRowScreen", "datasetId"),
                           agentChild("dataset/:datasetId", "DatasetScreen", "datasetId")}));
    routes.push_back(agentChild("/dataset/detail/:datasetId", "DatasetScreen", "datasetId"));
    routes.push_back(Route::page(
        QStringLiteral("/device"),
        screen(context, QStringLiteral("DeviceScreen"), fixedValues({{"deviceId", -1}})), kOn,
        {Route::page(QStringLiteral("connect"),
                     screen(context, QStringLiteral("DeviceDebugWidget"), readDeviceConnection), kOff),
         bare("finder", "DeviceFinderScreen", kOff)}));
    routes.push_back(Route::page(QStringLiteral("/profile"),
                                 screen(context, QStringLiteral("ProfileScreen"),
                                        fixedValues({{"firstOption", true}, {"secondOption", true}})),
                                 kOn));
    routes.push_back(bare("/manual", "UserManualScreen", kOn));
    routes.push_back(Route::page(QStringLiteral("/preinquiry"),
                                 screen(context, QStringLiteral("PreInquiryScreen"), readPreInquiry), kOff));
    // Developer pages exist only where they were registered.
    if (context.screens != nullptr && context.screens->has(QStringLiteral("DatePickerDemoPage"))) {
        routes.push_back(bare("/dev/pickers", "DatePickerDemoPage", kOn));
    }
    for (Route& route : KivoRoutes::routes(context)) {
        routes.push_back(std::move(route));
    }
    return routes;
}

}  // namespace

std::vector<Route> KivoRoutes::routes(const AppRouteContext& context) {
    auto go = context.go;
    const auto chatOf = [](const QVariant& kivoId) {
        return QStringLiteral("/kivos/%1/chat").arg(kivoId.toString());
    };
    std::vector<Route> children;
    children.push_back(Route::page(
        QStringLiteral(":kivoId/config"),
        screen(context, QStringLiteral("KivoConfigPage"), intParameters({QStringLiteral("kivoId")})), kOff));
    children.push_back(Route::page(
        QStringLiteral(":kivoId/chat"),
        screen(context, QStringLiteral("KivoChatPage"),
               [](const RouteState& state, ScreenArgs& args) {
                   args.values.insert(QStringLiteral("kivoId"),
                                      state.textParameter(QStringLiteral("kivoId")));
                   const bool launch = state.extra.metaType() == QMetaType::fromType<KivoChatLaunchArgs>();
                   args.values.insert(QStringLiteral("launchArgs"), launch ? state.extra : QVariant());
               }),
        kOff));
    children.push_back(Route::page(
        QStringLiteral(":kivoId/dashboard"),
        screen(context, QStringLiteral("KivoDashboardPage"),
               [go, chatOf](const RouteState& state, ScreenArgs& args) {
                   const qint64 kivoId = state.intParameter(QStringLiteral("kivoId"));
                   args.values.insert(QStringLiteral("kivoId"), kivoId);
                   args.actions.insert(QStringLiteral("openChat"),
                                       [go, chatOf, kivoId](const QVariant&) { go(chatOf(kivoId)); });
               }),
        kLeaves));
    std::vector<Route> routes;
    routes.push_back(Route::page(QStringLiteral("/kivos"),
                                 screen(context, QStringLiteral("KivoListPage"),
                                        [go, chatOf](const RouteState&, ScreenArgs& args) {
                                            args.actions.insert(
                                                QStringLiteral("open"),
                                                [go, chatOf](const QVariant& kivoId) { go(chatOf(kivoId)); });
                                        }),
                                 kOn, std::move(children)));
    return routes;
}

std::vector<Route> appRoutes(const AppRouteContext& context) {
    const auto bare = [&context](const char* path, const char* name, std::optional<bool> navBar) {
        return Route::page(QString::fromLatin1(path), screen(context, QString::fromLatin1(name)), navBar);
    };
    std::vector<Route> routes;
    routes.push_back(Route::page(
        QStringLiteral("/harness"), screen(context, QStringLiteral("HarnessSettingsPanel")), kOn,
        {Route::page(
            QStringLiteral("detail"),
            screen(
                context, QStringLiteral("HarnessDetailSettingsPage"),
                [](const RouteState& state, ScreenArgs& args) {
                    const ExtraMap map = state.extraMap();
                    args.values.insert(QStringLiteral("product"), map.integer(QStringLiteral("product"), 1));
                    args.values.insert(QStringLiteral("layer"),
                                       map.text(QStringLiteral("layer"), QStringLiteral("tessary")));
                    args.values.insert(QStringLiteral("clientPlatform"),
                                       map.text(QStringLiteral("clientPlatform"), QStringLiteral("desktop")));
                    args.values.insert(QStringLiteral("executionProfile"),
                                       map.text(QStringLiteral("executionProfile"), QStringLiteral("full")));
                    args.values.insert(QStringLiteral("languageType"),
                                       optionalValue(map.optionalInteger(QStringLiteral("languageType"))));
                }),
            kOn)}));
    routes.push_back(bare("/", "LoadingScreen", kLeaves).named(QStringLiteral("Loading")));
    routes.push_back(Route::page(QStringLiteral("/login"), screen(context, QStringLiteral("LoginScreen")),
                                 kLeaves,
                                 {bare("code/:mobile", "CodeScreen", kOff),
                                  Route::page(QStringLiteral("protocol/:type"),
                                              screen(context, QStringLiteral("ProtocolScreen"),
                                                     intParameters({QStringLiteral("type")})),
                                              kOff),
                                  Route::page(QStringLiteral("review/:status"),
                                              screen(context, QStringLiteral("ReviewScreen"),
                                                     intParameters({QStringLiteral("status")})),
                                              kOff),
                                  bare("register", "RegisterAccount", kOff)})
                         .named(QStringLiteral("Login")));
    routes.push_back(
        bare("/appSelection", "AppSelectionScreen", kLeaves).named(QStringLiteral("appSelection")));
    routes.push_back(Route::shell(context.shellFrame, shellRoutes(context)));
    routes.push_back(bare("/error", "ErrorScreen", kLeaves));
    return routes;
}

}  // namespace qd::client
