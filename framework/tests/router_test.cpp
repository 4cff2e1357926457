#include "framework/router/router.h"

#include "framework/core/application.h"
#include "framework/router/navigator_view.h"
#include "framework/router/page_host.h"
#include "framework/router/route_error.h"
#include "framework/router/router_error_page.h"
#include "framework/stores/app_store.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qd::framework {
namespace {

using test::runTask;

// A page that remembers the state it was built with.
class StatePage final : public QLabel {
public:
    explicit StatePage(RouteState state) : QLabel(state.fullPath), state(std::move(state)) {}
    RouteState state;
};

PageBuilder pageBuilder(int* builds = nullptr) {
    return [builds](const RouteState& state) -> QWidget* {
        if (builds != nullptr) {
            ++*builds;
        }
        return new StatePage(state);
    };
}

// A shell frame holding the nested navigator's view.
QWidget* frame(QWidget* content, const RouteState&) {
    auto* widget = new QWidget;
    widget->setObjectName("frame");
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(content);
    return widget;
}

// A small tree with the shapes the application's route table uses.
std::vector<Route> sampleRoutes(int* topBuilds = nullptr) {
    std::vector<Route> shellRoutes;
    shellRoutes.push_back(Route::page("/dashboard", pageBuilder(topBuilds), true,
                                      {Route::page("userdata/:pageIndex", pageBuilder(), false)}));
    shellRoutes.push_back(
        Route::page("/subject", pageBuilder(), true,
                    {Route::page("home", pageBuilder(), false).sliding(),
                     Route::page("detail", pageBuilder(), false,
                                 {Route::page("card/:tableType/:tplId", pageBuilder(), false),
                                  Route::page("psyReportReview", pageBuilder(), false).sliding()}),
                     Route::page("detail/:tabIndex", pageBuilder(), false)}));
    shellRoutes.push_back(Route::page("/kivos", pageBuilder(), true,
                                      {Route::page(":kivoId/chat", pageBuilder(), false),
                                       Route::page(":kivoId/dashboard", pageBuilder())}));

    std::vector<Route> routes;
    routes.push_back(Route::page("/", pageBuilder()).named("Loading"));
    routes.push_back(Route::page("/login", pageBuilder(), std::nullopt,
                                 {Route::page("review/:status", pageBuilder(), false)})
                         .named("Login"));
    routes.push_back(Route::shell(frame, std::move(shellRoutes)));
    routes.push_back(Route::page("/error", pageBuilder()));
    return routes;
}

const StatePage* statePage(const Router& router) {
    return dynamic_cast<const StatePage*>(router.currentPage());
}

QString errorOf(const Router& router) {
    const auto* page = dynamic_cast<const RouterErrorPage*>(router.currentPage());
    return page != nullptr ? page->message() : QString();
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct MatchCase {
    const char* name;
    const char* location;
    const char* fullPath;
    QHash<QString, QString> parameters;
    QHash<QString, QString> query;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class RouterMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RouterMatching, ShowsTheFirstRouteThatMatchesTheWholePath) {
    const MatchCase& c = GetParam();
    Router router(sampleRoutes());
    router.go(c.location);
    const StatePage* page = statePage(router);
    ASSERT_NE(page, nullptr) << errorOf(router).toStdString();
    EXPECT_EQ(page->state.fullPath, c.fullPath);
    EXPECT_EQ(page->state.pathParameters, c.parameters);
    EXPECT_EQ(page->state.queryParameters, c.query);
    EXPECT_EQ(page->state.location, c.location);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, RouterMatching,
    ::testing::Values(
        MatchCase{"Root", "/", "/", {}, {}}, MatchCase{"TopLevel", "/login", "/login", {}, {}},
        MatchCase{"ChildWithParameter", "/login/review/6", "/login/review/:status", {{"status", "6"}}, {}},
        MatchCase{"InsideTheShell", "/dashboard", "/dashboard", {}, {}},
        MatchCase{"NamedChildBeforeParameterSibling",
                  "/subject/detail/psyReportReview",
                  "/subject/detail/psyReportReview",
                  {},
                  {}},
        MatchCase{"ParameterSiblingAfterNamedChildren",
                  "/subject/detail/2",
                  "/subject/detail/:tabIndex",
                  {{"tabIndex", "2"}},
                  {}},
        MatchCase{"GrandChildWithTwoParameters",
                  "/subject/detail/card/3/12",
                  "/subject/detail/card/:tableType/:tplId",
                  {{"tableType", "3"}, {"tplId", "12"}},
                  {}},
        MatchCase{"QueryTakesNoPartInMatching",
                  "/subject/home?x=1&y=a%20b&x=2",
                  "/subject/home",
                  {},
                  {{"x", "2"}, {"y", "a b"}}},
        MatchCase{"LeadingParameterSegment", "/kivos/7/chat", "/kivos/:kivoId/chat", {{"kivoId", "7"}}, {}},
        MatchCase{
            "PercentEncodedParameter", "/kivos/a%2Fb/chat", "/kivos/:kivoId/chat", {{"kivoId", "a/b"}}, {}},
        MatchCase{"TrailingSlash", "/subject/", "/subject", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Router, ShowsTheErrorPageForLocationsNoRouteMatches) {
    Router router(sampleRoutes());
    for (const char* location : {"/nowhere", "/subject/detail/2/extra", "/velfx", "subject"}) {
        router.go(location);
        EXPECT_EQ(statePage(router), nullptr) << location;
        EXPECT_FALSE(errorOf(router).isEmpty()) << location;
        EXPECT_EQ(router.location(), location);
        EXPECT_FALSE(router.currentState().has_value());
    }
}

TEST(Router, ErrorPageButtonGoesToTheStartLocation) {
    Router router(sampleRoutes());
    router.go("/nowhere");
    auto* page = dynamic_cast<RouterErrorPage*>(router.currentPage());
    ASSERT_NE(page, nullptr);
    emit page->homeRequested();
    EXPECT_EQ(router.location(), "/");
}

TEST(RouteState, IntParameterAcceptsOnlyDecimalIntegers) {
    RouteState state;
    state.location = "/x";
    for (const auto& [text, value] :
         std::vector<std::pair<QString, qint64>>{{"0", 0},
                                                 {"42", 42},
                                                 {"-1", -1},
                                                 {"+7", 7},
                                                 {"0012", 12},
                                                 {"9007199254740993", 9007199254740993}}) {
        state.pathParameters["id"] = text;
        EXPECT_EQ(state.intParameter("id"), value) << text.toStdString();
    }
    for (const char* text : {"", "1.5", "0x1F", "12a", " 3", "99999999999999999999"}) {
        state.pathParameters["id"] = text;
        EXPECT_THROW(state.intParameter("id"), RouteError) << text;
    }
    EXPECT_THROW(state.intParameter("missing"), RouteError);
}

TEST(Router, ABuilderThatRejectsItsArgumentsShowsTheErrorPage) {
    std::vector<Route> routes;
    routes.push_back(Route::page("/item/:id", [](const RouteState& state) -> QWidget* {
        return new QLabel(QString::number(state.intParameter("id")));
    }));
    Router router(std::move(routes));
    router.go("/item/abc");
    EXPECT_TRUE(errorOf(router).contains("decimal integer")) << errorOf(router).toStdString();
    router.go("/item/5");
    EXPECT_EQ(qobject_cast<QLabel*>(router.currentPage())->text(), "5");
}

TEST(ExtraMap, ReadsKeyByKeyWithDefaults) {
    const ExtraMap none{QVariant()};
    EXPECT_FALSE(none.isMap());
    EXPECT_EQ(none.integer("product", 1), 1);
    EXPECT_EQ(none.text("layer", "tessary"), "tessary");
    EXPECT_FALSE(none.optionalInteger("languageType").has_value());

    const ExtraMap notAMap{QVariant(QStringLiteral("text"))};
    EXPECT_FALSE(notAMap.isMap());
    EXPECT_TRUE(notAMap.boolean("flag", true));

    const ExtraMap map{QVariantMap{{"product", 3},
                                   {"layer", QVariant()},
                                   {"height", 2.9},
                                   {"big", qint64(1) << 40},
                                   {"on", true},
                                   {"name", "n"}}};
    EXPECT_TRUE(map.isMap());
    EXPECT_EQ(map.integer("product", 1), 3);
    EXPECT_EQ(map.text("layer", "tessary"), "tessary") << "null counts as absent";
    EXPECT_EQ(map.integer("height", 0), 2) << "an integer keeps the number's integer part";
    EXPECT_DOUBLE_EQ(map.number("height", 0), 2.9);
    EXPECT_EQ(map.integer("big", 0), qint64(1) << 40);
    EXPECT_TRUE(map.boolean("on", false));
    EXPECT_EQ(map.requiredText("name"), "n");

    const ExtraMap hash{QVariantHash{{"groupId", 4}}};
    EXPECT_TRUE(hash.isMap());
    EXPECT_EQ(hash.requiredInteger("groupId"), 4);
}

TEST(ExtraMap, WrongTypesAndMissingRequiredKeysFailNamingTheKey) {
    const ExtraMap map{QVariantMap{{"groupId", "4"}, {"on", 1}, {"nan", qQNaN()}}};
    try {
        map.integer("groupId", 0);
        FAIL() << "a text is not a number";
    } catch (const RouteError& e) {
        EXPECT_TRUE(e.message().contains("groupId"));
    }
    EXPECT_THROW(map.boolean("on", false), RouteError);
    EXPECT_THROW(map.text("on", ""), RouteError);
    EXPECT_THROW(map.integer("nan", 0), RouteError);
    try {
        map.requiredInteger("parentId");
        FAIL() << "missing";
    } catch (const RouteError& e) {
        EXPECT_TRUE(e.message().contains("parentId"));
    }
}

TEST(Router, GoBuildsOnlyTheTopPageAndPopRevealsTheParent) {
    int dashboardBuilds = 0;
    Router router(sampleRoutes(&dashboardBuilds));
    router.go("/dashboard/userdata/2");
    EXPECT_EQ(statePage(router)->state.fullPath, "/dashboard/userdata/:pageIndex");
    EXPECT_EQ(dashboardBuilds, 0) << "the page below is built when it is revealed";
    ASSERT_TRUE(router.canPop());

    router.pop();
    EXPECT_EQ(dashboardBuilds, 1);
    EXPECT_EQ(statePage(router)->state.fullPath, "/dashboard");
    EXPECT_EQ(statePage(router)->state.matchedLocation, "/dashboard");
    EXPECT_EQ(router.location(), "/dashboard");
    EXPECT_FALSE(router.canPop());
    router.pop();
    EXPECT_EQ(statePage(router)->state.fullPath, "/dashboard") << "nothing to pop";
}

TEST(Router, PushCompletesWithThePoppedResult) {
    Router router(sampleRoutes());
    router.go("/dashboard");
    auto task = router.push("/subject/detail/2", QVariantMap{{"k", 1}});
    EXPECT_EQ(statePage(router)->state.fullPath, "/subject/detail/:tabIndex") << "push navigates at once";
    EXPECT_EQ(statePage(router)->state.extra.toMap().value("k"), 1);
    router.pop(QStringLiteral("done"));
    EXPECT_EQ(runTask(std::move(task)), QVariant("done"));
    EXPECT_EQ(statePage(router)->state.fullPath, "/dashboard");
}

TEST(Router, APushedPageRemovedByGoCompletesWithNull) {
    Router router(sampleRoutes());
    router.go("/dashboard");
    auto task = router.push("/login");
    router.go("/subject");
    const QVariant result = runTask(std::move(task));
    EXPECT_FALSE(result.isValid());
}

TEST(Router, APushOutlivingTheRouterCompletesWithNull) {
    auto router = std::make_unique<Router>(sampleRoutes());
    router->go("/dashboard");
    auto task = router->push("/subject");
    router.reset();
    EXPECT_FALSE(runTask(std::move(task)).isValid());
}

TEST(Router, MovingBetweenShellRoutesKeepsTheFrame) {
    Router router(sampleRoutes());
    router.go("/dashboard");
    QPointer<QWidget> shellFrame = router.view()->findChild<QWidget*>("frame");
    ASSERT_TRUE(shellFrame);
    QPointer<QWidget> dashboard = router.currentPage();
    EXPECT_TRUE(shellFrame->isAncestorOf(dashboard));

    router.go("/subject");
    flushDeletes();
    EXPECT_TRUE(shellFrame) << "the frame stays";
    EXPECT_FALSE(dashboard) << "the content is replaced";
    EXPECT_TRUE(shellFrame->isAncestorOf(router.currentPage()));

    router.push("/login/review/2");
    EXPECT_FALSE(shellFrame->isAncestorOf(router.currentPage())) << "a root route covers the shell";
    router.pop();
    EXPECT_EQ(router.view()->findChild<QWidget*>("frame"), shellFrame.data());
    EXPECT_EQ(statePage(router)->state.fullPath, "/subject");

    router.go("/login");
    flushDeletes();
    EXPECT_FALSE(shellFrame) << "leaving the shell removes its frame";
}

TEST(Router, NavigationBarFlagIsToldAfterThePageIsBuilt) {
    test::FakeClock clock;
    AppStore store(clock);
    std::optional<bool> seenWhileBuilding;
    std::vector<Route> routes;
    routes.push_back(Route::page("/on", pageBuilder(), true));
    routes.push_back(Route::page("/leaves", pageBuilder()));
    routes.push_back(Route::page(
        "/off",
        [&](const RouteState& state) -> QWidget* {
            seenWhileBuilding = store.showNavBar().get();
            return new StatePage(state);
        },
        false));
    Router router(std::move(routes));
    router.setNavBarSink([&](bool show) { store.setShowNavBar(show); });

    router.go("/off");
    EXPECT_EQ(seenWhileBuilding, true) << "the change waits for the end of the build";
    EXPECT_FALSE(store.showNavBar().get());
    router.go("/leaves");
    EXPECT_FALSE(store.showNavBar().get()) << "a route without a flag leaves it alone";
    router.go("/on");
    EXPECT_TRUE(store.showNavBar().get());
    router.push("/off");
    EXPECT_FALSE(store.showNavBar().get());
    router.pop();
    EXPECT_TRUE(store.showNavBar().get()) << "the revealed page's flag holds again";
}

TEST(Router, SlidePagesMoveInFromTheRightAndOutAgain) {
    Router router(sampleRoutes());
    router.view()->resize(800, 600);
    router.go("/subject");
    router.push("/subject/home");
    auto* nested = router.view()->findChild<NavigatorView*>("shellNavigator");
    ASSERT_NE(nested, nullptr);
    QPointer<QPropertyAnimation> in = nested->animation();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->duration(), Router::kSlideDurationMs);
    EXPECT_EQ(in->targetObject(), router.currentPage());
    EXPECT_EQ(in->startValue().toPoint(), QPoint(nested->width(), 0));
    EXPECT_EQ(in->endValue().toPoint(), QPoint(0, 0));
    in->setCurrentTime(in->totalDuration());
    EXPECT_EQ(router.currentPage()->pos(), QPoint(0, 0));

    QPointer<QWidget> leaving = router.currentPage();
    router.pop();
    QPointer<QPropertyAnimation> out = nested->animation();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->targetObject(), leaving.data());
    EXPECT_EQ(out->endValue().toPoint(), QPoint(nested->width(), 0));
    out->setCurrentTime(out->totalDuration());
    flushDeletes();
    EXPECT_FALSE(leaving);

    router.push("/subject/detail/2");
    EXPECT_EQ(nested->animation(), nullptr) << "standard pages switch at once";
}

TEST(Router, GuardRedirectsAndStopsRedirectLoops) {
    Router router(sampleRoutes());
    router.setGuard([](const RouteState& target) -> std::optional<QString> {
        if (target.fullPath == "/dashboard") {
            return QStringLiteral("/subject/home");
        }
        if (target.fullPath == "/kivos/:kivoId/chat") {
            return "/kivos/" + QString::number(target.intParameter("kivoId") + 1) + "/chat";
        }
        return std::nullopt;
    });
    router.go("/dashboard", QVariantMap{{"a", 1}});
    EXPECT_EQ(statePage(router)->state.fullPath, "/subject/home");
    EXPECT_EQ(statePage(router)->state.extra.toMap().value("a"), 1) << "the extra goes along";

    router.go("/kivos/1/chat");
    EXPECT_TRUE(errorOf(router).contains("Too many redirects")) << errorOf(router).toStdString();
}

TEST(Router, PopDoesNotRevealAPageTheGuardNowKeepsOut) {
    Router router(sampleRoutes());
    bool locked = false;
    router.setGuard([&](const RouteState& target) -> std::optional<QString> {
        if (locked && !target.fullPath.startsWith("/subject")) {
            return QStringLiteral("/subject/home");
        }
        return std::nullopt;
    });
    router.go("/dashboard");
    auto task = router.push("/subject/detail");
    locked = true;
    router.pop(7);
    EXPECT_EQ(statePage(router)->state.fullPath, "/subject/home");
    EXPECT_EQ(runTask(std::move(task)), QVariant(7));
}

TEST(Router, FollowsTheBusNavigationEvents) {
    Router router(sampleRoutes());
    router.listenToBusEvents();
    Application::emitEvent("routerGo", QStringLiteral("/subject/detail/3"));
    EXPECT_EQ(router.location(), "/subject/detail/3");
    Application::emitEvent("routerPush", QVariant::fromValue(RouteRequest{"/subject/detail/card/1/2",
                                                                          QVariantMap{{"taskId", 9}}}));
    EXPECT_EQ(statePage(router)->state.extra.toMap().value("taskId"), 9);
    ASSERT_TRUE(router.canPop());
    router.pop();
    EXPECT_EQ(router.location(), "/subject/detail/3");
    Application::emitEvent("routerGo", QVariant::fromValue(RouteRequest{"/login", {}}));
    EXPECT_EQ(router.location(), "/login");
}

TEST(Router, StopsListeningWhenDestroyed) {
    {
        Router router(sampleRoutes());
        router.listenToBusEvents();
        EXPECT_EQ(Application::eventBus().listenerCount("routerGo"), 1);
    }
    EXPECT_EQ(Application::eventBus().listenerCount("routerGo"), 0);
}

TEST(Router, NavigationFromInsideABuilderRunsAfterTheBuild) {
    Router* self = nullptr;
    std::vector<Route> routes;
    routes.push_back(Route::page("/a", [&](const RouteState& state) -> QWidget* {
        self->go("/b");
        return new StatePage(state);
    }));
    routes.push_back(Route::page("/b", pageBuilder()));
    Router router(std::move(routes));
    self = &router;
    router.go("/a");
    EXPECT_EQ(router.location(), "/a");
    EXPECT_TRUE(test::waitUntil([&] { return router.location() == "/b"; }, 2000));
}

TEST(Router, NamedLocationsFillParametersAndQuery) {
    Router router(sampleRoutes());
    EXPECT_EQ(router.namedLocation("Loading"), "/");
    EXPECT_EQ(router.namedLocation("Login"), "/login");
    EXPECT_THROW(router.namedLocation("Nope"), RouteError);

    std::vector<Route> routes;
    routes.push_back(
        Route::page("/a", pageBuilder(), std::nullopt, {Route::page("b/:id", pageBuilder()).named("ab")}));
    Router other(std::move(routes));
    EXPECT_EQ(other.namedLocation("ab", {{"id", "x y"}}, {{"q", "1 2"}}), "/a/b/x%20y?q=1%202");
}

// Counts the style changes a widget goes through.
class StyleChangeCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

TEST(Router, APageBuiltInsideItsViewIsNotStyledAgainWhenShown) {
    // As in the application: a style sheet on the application object, and pages like the sign-in
    // screens (a card with a style sheet of its own, text inside it).
    qApp->setStyleSheet("QLabel { color: #202020; }");
    const auto noSheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    struct Build {
        QWidget* host = nullptr;
        StyleChangeCounter changes;
    };
    const auto cardPage = [](bool inHost, Build* build) {
        return [inHost, build](const RouteState&) -> QWidget* {
            build->host = pageHost();
            auto* page = new QWidget(inHost ? pageHost() : nullptr);
            auto* card = new QFrame(page);
            card->setStyleSheet("QFrame { background: white; border-radius: 8px; }");
            auto* text = new QLabel("text", card);
            text->installEventFilter(&build->changes);
            return page;
        };
    };
    Build inside;
    Build moved;
    Build inShell;
    std::vector<Route> shellRoutes;
    shellRoutes.push_back(Route::page("/first", pageBuilder()));
    shellRoutes.push_back(Route::page("/second", cardPage(true, &inShell)));
    std::vector<Route> routes;
    routes.push_back(Route::page("/inside", cardPage(true, &inside)));
    routes.push_back(Route::page("/moved", cardPage(false, &moved)));
    routes.push_back(Route::shell(frame, std::move(shellRoutes)));
    Router router(std::move(routes));

    EXPECT_EQ(pageHost(), nullptr);
    router.go("/inside");
    EXPECT_EQ(inside.host, router.view());
    EXPECT_EQ(router.currentPage()->parentWidget(), router.view());
    EXPECT_EQ(inside.changes.count, 0);
    EXPECT_EQ(pageHost(), nullptr) << "only while the page is built";

    router.go("/moved");
    EXPECT_GT(moved.changes.count, 0) << "a page built without a parent is styled again in its view";

    router.go("/first");
    router.go("/second");
    const QWidget* shellView = router.view()->findChild<QWidget*>("shellNavigator");
    ASSERT_NE(shellView, nullptr);
    EXPECT_EQ(inShell.host, shellView) << "a shell's page is built inside the shell's view";
    EXPECT_EQ(inShell.changes.count, 0);
}

}  // namespace
}  // namespace qd::framework
