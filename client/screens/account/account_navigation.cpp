#include "client/screens/account/account_navigation.h"

#include "client/screens/account/account_look.h"
#include "framework/config/config.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/auth_repository.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"

#include <QTimer>

namespace qd::client {

using framework::Locator;

QString reviewRoute(int status) { return QStringLiteral("/login/review/%1").arg(status); }

QString entryRoute(const framework::AuthStore& auth) {
    auto& locator = Locator::instance();
    const bool chosen = locator.isRegistered<framework::LanguageStore>() &&
                        locator.get<framework::LanguageStore>()->initSelectedLanguage;
    if (framework::Config::appCode == framework::Config::kResearchDesktopAppCode && !chosen) {
        return QStringLiteral("/appSelection");
    }
    return auth.homePage();
}

void navigateAfterLogin(const std::shared_ptr<framework::AuthStore>& auth, AfterLogin target) {
    auto& locator = Locator::instance();
    if (locator.isRegistered<framework::AuthRepository>()) {
        framework::detachTask(locator.get<framework::AuthRepository>()->saveIsLoggedIn(true),
                              QStringLiteral("storing the login"));
    }
    // The store is the call's context: the call is dropped with it, so holding it by address is
    // enough. A strong hold here would make the store's own teardown run inside Qt's clean-up of
    // undelivered events when the application ends before the call is delivered.
    QTimer::singleShot(0, auth.get(), [auth = auth.get(), target] {
        if (!auth->allowEnter()) {
            routerGo(reviewRoute(auth->userStatus().get()));
        } else {
            routerGo(target == AfterLogin::entryRoute ? entryRoute(*auth) : auth->homePage());
        }
    });
}

}  // namespace qd::client
