#include "client/screens/dashboard/dashboard_screens.h"

#include "client/app/global.h"
#include "client/app/optional_service.h"
#include "client/data/research_api.h"
#include "client/network/network_switch.h"
#include "client/network/network_switch_dialog.h"
#include "client/routes/screen_registry.h"
#include "client/screens/dashboard/dashboard.h"
#include "client/stores/research_store.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/app_locale.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "l10n/app_localizations.h"
#include "models/api/session_api.h"
#include "models/api/subject_api.h"
#include "models/research/user_subject.h"
#include "widgets/user/user_session_list.h"

#include <QCoreApplication>

namespace qd::client {

namespace {

Dashboard::Services dashboardServices() {
    framework::Locator& locator = framework::Locator::instance();
    Dashboard::Services services;
    services.researchApi = locator.get<ResearchApi>();
    services.subjectApi = locator.get<models::SubjectApi>();
    const std::weak_ptr<ResearchStore> research = optionalService<ResearchStore>(locator);
    services.setCurrentSubject = [research](const models::UserSubject& subject) {
        if (const auto store = research.lock()) {
            store->setUserSubject(subject);
        }
    };
    services.push = [](const QString& path, const QVariant& extra) {
        framework::detachTask(Global::push(path, extra), QStringLiteral("navigation"));
    };
    const std::weak_ptr<framework::AuthStore> auth = optionalService<framework::AuthStore>(locator);
    services.userId = [auth]() -> qint64 {
        const auto store = auth.lock();
        return store ? store->userId().get() : -1;
    };
    // The history dialog lists the account's stored conversations (subject -1, table type 43).
    const std::weak_ptr<models::SessionApi> sessions = optionalService<models::SessionApi>(locator);
    services.sessionList = [sessions](qint64 userId,
                                      std::function<void(const models::UserSession&)> onSelected) -> QWidget* {
        const auto api = sessions.lock();
        if (!api) {
            return new framework::Empty(QStringLiteral("暂无数据"));
        }
        return new widgets::UserSessionList(userId, -1, api, 43, std::move(onSelected), framework::Clock::system());
    };
    // The assistant workspaces' store is not part of this build yet: no assistant to open.
    services.firstKivoId = [] { return std::optional<QString>(); };
    const std::weak_ptr<framework::SharedPreferenceHelper> preferences =
        optionalService<framework::SharedPreferenceHelper>(locator);
    services.switchNetwork = [preferences](QWidget* over) {
        const auto helper = preferences.lock();
        if (!helper) {
            return;
        }
        const NetworkSwitch networkSwitch(helper, framework::Clock::system(),
                                          [](int code) { QCoreApplication::exit(code); });
        showNetworkSwitchDialog(over, networkSwitch);
    };
    if (const auto languages = optionalService<framework::LanguageStore>(locator)) {
        const l10n::AppLocalizations& words = framework::appLocalizations(*languages);
        services.researchProjectName = words.research_project_name();
        services.subject = words.subject();
    }
    return services;
}

}  // namespace

void registerDashboardScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("Dashboard"),
                [](const ScreenArgs&) -> QWidget* { return new Dashboard(dashboardServices()); });
}

}  // namespace qd::client
