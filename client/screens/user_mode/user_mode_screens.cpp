#include "client/screens/user_mode/user_mode_screens.h"

#include "client/app/global.h"
#include "client/app/optional_service.h"
#include "client/routes/screen_registry.h"
#include "client/screens/user_mode/research_user_mode_home_page.h"
#include "client/stores/research_store.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/auth_api.h"
#include "framework/stores/auth_store.h"

namespace qd::client {

namespace {

ResearchUserModeHomePage::Services homeServices() {
    framework::Locator& locator = framework::Locator::instance();
    ResearchUserModeHomePage::Services services;
    services.authApi = optionalService<framework::AuthApi>(locator);
    const std::weak_ptr<framework::AuthStore> auth = optionalService<framework::AuthStore>(locator);
    services.userId = [auth]() -> qint64 {
        const auto store = auth.lock();
        return store ? store->userId().get() : -1;
    };
    services.preInquiryTplId = [auth]() -> qint64 {
        const auto store = auth.lock();
        return store ? store->getJsonId() : -1;
    };
    const std::weak_ptr<ResearchStore> research = optionalService<ResearchStore>(locator);
    services.currentSubject = [research]() -> std::optional<models::UserSubject> {
        const auto store = research.lock();
        return store ? store->userSubject().get() : std::nullopt;
    };
    services.setCurrentSubject = [research](const models::UserSubject& subject) {
        if (const auto store = research.lock()) {
            store->setUserSubject(subject);
        }
    };
    if (const auto persistence = optionalService<UserModePersistence>(locator)) {
        services.persistence = persistence.get();
    }
    services.go = [](const QString& path) { Global::go(path); };
    services.push = [](const QString& path, const QVariant& extra) {
        framework::detachTask(Global::push(path, extra), QStringLiteral("navigation"));
    };
    services.nowMs = [] { return framework::Clock::system().nowMs(); };
    return services;
}

}  // namespace

void registerUserModeScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("ResearchUserModeHomePage"),
                [](const ScreenArgs&) -> QWidget* { return new ResearchUserModeHomePage(homeServices()); });
}

}  // namespace qd::client
