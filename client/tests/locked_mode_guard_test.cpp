#include "client/routes/locked_mode_guard.h"

#include "client/routes/app_router.h"
#include "client/routes/app_routes.h"
#include "client/routes/placeholder_page.h"
#include "client/tests/user_mode_services.h"
#include "framework/core/application.h"
#include "framework/router/router.h"
#include "framework/stores/app_store.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qd::client {
namespace {

QWidget* frame(QWidget* content, const framework::RouteState&) {
    auto* widget = new QWidget;
    (new QVBoxLayout(widget))->addWidget(content);
    return widget;
}

class LockedRouter : public ::testing::Test {
protected:
    LockedRouter() {
        AppRouteContext context{std::make_shared<ScreenRegistry>(), frame, [](const QString&) {}};
        router = std::make_unique<framework::Router>(appRoutes(context));
        router->setGuard(LockedModeGuard::make([this] { return locked; }));
    }
    QString screen() const {
        const auto* page = qobject_cast<const PlaceholderPage*>(router->currentPage());
        return page ? page->args().screen : QString();
    }

    bool locked = false;
    std::unique_ptr<framework::Router> router;
};

TEST_F(LockedRouter, KeepsTheSubjectToItsOwnPages) {
    locked = true;
    const std::vector<std::pair<const char*, const char*>> allowed{
        {"/subject/home", "ResearchUserModeHomePage"},
        {"/subject/resources", "ResourcesScreen"},
        {"/subject/detail", "SubjectDetail"},
        {"/subject/detail/3", "SubjectDetail"},
        {"/subject/detail/card/3/12", "TaskCardScreen"},
        {"/subject/detail/psyReportReview", "PsyReviewWidget"},
        {"/preinquiry", "PreInquiryScreen"},
        {"/login", "LoginScreen"},
        {"/login/review/2", "ReviewScreen"},
        {"/", "LoadingScreen"},
    };
    for (const auto& [location, expected] : allowed) {
        router->go(location);
        EXPECT_EQ(screen(), expected) << location;
    }
    for (const char* location :
         {"/dashboard", "/subject", "/subject/cached", "/subject/healthy/4", "/records", "/profile",
          "/kivos/1/chat", "/data", "/subject/psyReportReview", "/harness", "/appSelection"}) {
        router->go(location);
        EXPECT_EQ(screen(), "ResearchUserModeHomePage") << location;
        EXPECT_EQ(router->location(), "/subject/home") << location;
    }
}

TEST_F(LockedRouter, PushesArePlacedOnTheHomePageToo) {
    router->go("/dashboard");
    locked = true;
    router->push("/subject/detail", QVariantMap{{"isSubjectMode", true}});
    EXPECT_EQ(screen(), "SubjectDetail");
    router->pop();
    EXPECT_EQ(screen(), "ResearchUserModeHomePage") << "popping does not reveal the dashboard";
}

TEST_F(LockedRouter, UnlockedNavigationGoesAnywhere) {
    router->go("/dashboard");
    EXPECT_EQ(screen(), "Dashboard");
    router->go("/subject/healthy/4");
    EXPECT_EQ(screen(), "SubjectHealthy");
}

TEST(AppRouter, FollowsTheSavedSubjectModeAndTellsTheStoreTheBar) {
    UserModeServices services;
    UserModePersistence& userMode = *services.persistence;
    framework::AppStore store(services.clock);

    AppRouterSetup setup;
    setup.appStore = &store;
    setup.userMode = &userMode;
    setup.shellFrame = frame;
    const auto router = createAppRouter(setup);
    const auto screen = [&] {
        const auto* page = qobject_cast<const PlaceholderPage*>(router->currentPage());
        return page ? page->args().screen : QString();
    };

    router->go("/dashboard");
    EXPECT_EQ(screen(), "Dashboard");
    EXPECT_TRUE(store.showNavBar().get());

    test::runTask(userMode.activate(testSubject(4, "S")));
    router->go("/records");
    EXPECT_EQ(screen(), "ResearchUserModeHomePage");
    EXPECT_FALSE(store.showNavBar().get());

    test::runTask(userMode.deactivate());
    router->go("/records");
    EXPECT_EQ(screen(), "RecordScreen");

    router->go("/kivos");
    qobject_cast<const PlaceholderPage*>(router->currentPage())->args().run("open", 3);
    EXPECT_EQ(router->location(), "/kivos/3/chat") << "the routes' actions navigate the router itself";
}

}  // namespace
}  // namespace qd::client
