#include "client/shell/app_shell.h"

#include "client/app/global.h"
#include "client/app/main_window.h"
#include "client/routes/app_router.h"
#include "client/routes/router_navigator.h"
#include "client/screens/account/account_screens.h"
#include "client/screens/dashboard/dashboard_screens.h"
#include "client/screens/dev/development_screens.h"
#include "client/screens/project/project_screens.h"
#include "client/screens/user_mode/user_mode_screens.h"
#include "client/screens/schedule/schedule_screens.h"
#include "client/shell/auth_store_shell_account.h"
#include "client/shell/tab_screen_frame.h"
#include "client/stores/project_store.h"
#include "client/stores/research_store.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/config/deployment_settings.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/router/router.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"

namespace qd::client {

using framework::Locator;

namespace {

// The locked subject mode's restore waits for the groups; a store gone meanwhile loads nothing.
QCoro::Task<> loadGroupsOf(std::weak_ptr<ProjectStore> store) {
    if (const auto projects = store.lock()) {
        co_await projects->getAllGroups();
    }
}

}  // namespace

AppShell* AppShell::install(MainWindow* window, framework::Clock& clock) {
    return new AppShell(window, clock);
}

AppShell::AppShell(MainWindow* window, framework::Clock& clock) : QObject(window) {
    Locator& locator = Locator::instance();
    const auto appStore = locator.get<framework::AppStore>();
    const auto languages = locator.get<framework::LanguageStore>();
    account_ = std::make_shared<AuthStoreShellAccount>(locator.get<framework::AuthStore>());

    if (locator.isRegistered<UserModePersistence>()) {
        userMode_ = locator.get<UserModePersistence>();
    } else {
        userMode_ = std::make_shared<UserModePersistence>(*locator.get<framework::SharedPreferenceHelper>(),
                                                          *languages, clock);
        locator.registerSingleton<UserModePersistence>(userMode_);
    }

    TabScreen::Environment shell;
    shell.appStore = appStore.get();
    shell.account = account_.get();
    shell.languages = languages.get();
    shell.userMode = userMode_.get();
    // The restored subject becomes the research store's open subject; the groups come from the
    // project store.
    if (locator.isReady<ResearchStore>()) {
        shell.subjectModeHooks.setCurrentSubject = [store = std::weak_ptr(locator.get<ResearchStore>())](
                                                       const models::UserSubject& subject) {
            if (const auto research = store.lock()) {
                research->setUserSubject(subject);
            }
        };
    }
    if (locator.isReady<ProjectStore>()) {
        shell.subjectModeHooks.loadAllGroups = [store = std::weak_ptr(locator.get<ProjectStore>())]() {
            return loadGroupsOf(store);
        };
    }
    shell.go = [](const QString& location) { Global::go(location); };
    shell.push = [](const QString& location, const QVariant& extra) {
        framework::detachTask(Global::push(location, extra), QStringLiteral("navigation"));
    };

    AppRouterSetup setup;
    auto screens = std::make_shared<ScreenRegistry>();
    registerAccountScreens(*screens);
    registerProjectScreens(*screens);
    registerDashboardScreens(*screens);
    registerUserModeScreens(*screens);
    registerScheduleScreens(*screens);
    if (framework::DeploymentSettings::load().showsDeveloperPages()) {
        registerDevelopmentScreens(*screens);
    }
    setup.screens = screens;
    setup.appStore = appStore.get();
    setup.userMode = userMode_.get();
    setup.shellFrame = tabScreenFrame(shell);
    router_ = createAppRouter(std::move(setup));
    navigator_ = std::make_shared<RouterNavigator>(router_.get());

    Global::Environment environment = Global::environment();
    environment.navigator = navigator_;
    Global::setEnvironment(std::move(environment));

    window->showRoutes(router_->view());
}

AppShell::~AppShell() {
    // The pages hold the account view and the persistence: they go first.
    delete router_->view();
}

void AppShell::start() {
    router_->go(QStringLiteral("/"));
}

}  // namespace qd::client
