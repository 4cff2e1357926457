#include "client/shell/app_shell.h"

#include "client/app/global.h"
#include "client/app/main_window.h"
#include "client/routes/placeholder_page.h"
#include "client/shell/sidebar.h"
#include "client/shell/sidebar_tile_view.h"
#include "client/shell/tab_screen.h"
#include "client/tests/client_test_support.h"
#include "client/tests/user_mode_services.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/router/router.h"
#include "framework/stores/app_store.h"
#include "testing/account_replies.h"
#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::client {
namespace {

QString screenOf(framework::Router& router) {
    const QWidget* current = router.currentPage();
    const auto* page = qobject_cast<const PlaceholderPage*>(current);
    // Registered screens carry their class name as object name.
    return page ? page->args().screen : current ? current->objectName() : QString();
}

class AppShellTest : public ::testing::Test {
protected:
    AppShellTest() : backend(gateway.port(), gateway.port()) {
        gateway.on(
            "/auth/queryMyPermission/*",
            test::RestReply::envelope(200, test::StandInAccount().permissions({"permission", "nearby"})));
    }

    test::RestGateway gateway;
    test::BackendAt backend;
};

TEST_F(AppShellTest, TheRunningApplicationShowsTheRouteTreeInItsWindow) {
    test::RunningApp app;
    ASSERT_TRUE(app.started);
    AppShell* shell = AppShell::install(app.window, framework::Clock::system());
    shell->start();
    framework::Router& router = shell->router();
    EXPECT_EQ(screenOf(router), "LoadingScreen");
    EXPECT_TRUE(router.view()->isVisible());
    EXPECT_EQ(router.view()->window(), app.window.data());
    // Without a stored account the start decision asks for the start data; the gateway refuses it,
    // which leads to the login.
    ASSERT_TRUE(test::waitUntil([&] { return screenOf(router) == "LoginScreen"; }, 10000));

    Global::go("/dashboard");
    EXPECT_EQ(screenOf(router), "Dashboard");
    auto* tabs = router.view()->findChild<TabScreen*>();
    ASSERT_NE(tabs, nullptr);
    // A first start selects the internal network: its nine tiles, less the ones the account lacks.
    ASSERT_TRUE(test::waitUntil([&] { return tabs->sidebar()->tileViews().size() == 7; }, 10000))
        << "the permission reply adds the permission and nearby tiles";
    EXPECT_EQ(tabs->sidebar()->tileViews().back()->tile().key, "nearby");

    tabs->controller().onTabChanged(2);
    EXPECT_EQ(screenOf(router), "SubjectScreen") << "a tile goes through Global to the router";

    auto pushed = Global::push("/subject/detail", QVariantMap{{"isSubjectMode", true}});
    EXPECT_EQ(router.location(), "/subject/detail");
    router.pop(5);
    EXPECT_EQ(test::runTask(std::move(pushed)), QVariant(5));

    const auto appStore = framework::Locator::instance().get<framework::AppStore>();
    router.go("/login/register");
    EXPECT_FALSE(appStore->showNavBar().get());
    EXPECT_TRUE(framework::Locator::instance().isRegistered<UserModePersistence>());
}

// "routerGo"/"routerPush" have one owner, Global: the router the shell installs does not listen
// itself, so the start-up's order (shell first, then Global's events) leaves no listener that never
// runs, and bus navigation reaches the router through Global.
TEST_F(AppShellTest, BusNavigationGoesThroughGlobalAlone) {
    test::RunningApp app;
    ASSERT_TRUE(app.started);
    const Global::Environment environment = Global::environment();
    Global::reset();
    Global::setEnvironment(environment);
    AppShell* shell = AppShell::install(app.window, framework::Clock::system());
    EXPECT_EQ(framework::Application::eventBus().listenerCount("routerGo"), 0);
    EXPECT_EQ(framework::Application::eventBus().listenerCount("routerPush"), 0);

    Global::initEvent();
    EXPECT_EQ(framework::Application::eventBus().listenerCount("routerGo"), 1);
    shell->start();
    framework::Application::emitEvent(QStringLiteral("routerGo"), QStringLiteral("/dashboard"));
    EXPECT_EQ(shell->router().location(), "/dashboard");
    framework::Application::emitEvent(
        QStringLiteral("routerPush"),
        QVariant::fromValue(framework::RouteRequest{QStringLiteral("/subject/detail"),
                                                    QVariantMap{{QStringLiteral("isSubjectMode"), true}}}));
    EXPECT_EQ(shell->router().location(), "/subject/detail");
    ASSERT_NE(shell->router().currentPage(), nullptr);
}

TEST_F(AppShellTest, ASavedSubjectModeLocksTheRunningApplication) {
    test::RunningApp app;
    ASSERT_TRUE(app.started);
    AppShell* shell = AppShell::install(app.window, framework::Clock::system());
    test::runTask(shell->userMode().activate(testSubject(3, "受试者")));
    shell->start();
    Global::go("/dashboard");
    EXPECT_EQ(screenOf(shell->router()), "ResearchUserModeHomePage");
    test::runTask(shell->userMode().deactivate());
    Global::go("/dashboard");
    EXPECT_EQ(screenOf(shell->router()), "Dashboard");
}

}  // namespace
}  // namespace qd::client
