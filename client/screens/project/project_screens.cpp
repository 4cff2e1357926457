#include "client/screens/project/project_screens.h"

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/routes/screen_registry.h"
#include "client/data/group_task_api.h"
#include "client/screens/project/group_screen.h"
#include "client/screens/project/project_detail_widget.h"
#include "client/screens/project/project_screen.h"
#include "client/app/global.h"
#include "client/stores/project_store.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/stores/app_locale.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "l10n/app_localizations.h"
#include "models/api/item_config_api.h"
#include "models/api/user_api.h"
#include "widgets/editor/nav_flow_editor.h"

namespace qd::client {

namespace {

template <class T>
std::shared_ptr<T> optional(framework::Locator& locator) {
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

ProjectDetailWidget::Services pageServices() {
    framework::Locator& locator = framework::Locator::instance();
    ProjectDetailWidget::Services services;
    services.projectStore = optional<ProjectStore>(locator);
    services.itemApi = optional<ItemApi>(locator);
    services.projectApi = locator.get<ProjectApi>();
    services.userApi = optional<models::UserApi>(locator);
    const std::weak_ptr<framework::AuthStore> auth = optional<framework::AuthStore>(locator);
    services.isAdminOrSuper = [auth] {
        const auto store = auth.lock();
        return store && store->isAdminOrSuper();
    };
    services.hasPermission = [auth](const QString& key) {
        const auto store = auth.lock();
        return store && store->hasPermission(key);
    };
    services.isInternal = [] { return framework::Config::isInternal; };
    services.clock = &framework::Clock::system();
    if (const auto languages = optional<framework::LanguageStore>(locator)) {
        const l10n::AppLocalizations& words = framework::appLocalizations(*languages);
        services.words.subject = words.subject();
        services.words.researcher = words.researcher();
        services.words.researchProjectName = words.research_project_name();
    }
    return services;
}

ProjectScreen::Services listServices() {
    framework::Locator& locator = framework::Locator::instance();
    ProjectScreen::Services services;
    services.projectApi = locator.get<ProjectApi>();
    const std::weak_ptr<framework::AuthStore> auth = optional<framework::AuthStore>(locator);
    services.isAdminOrSuper = [auth] {
        const auto store = auth.lock();
        return store && store->isAdminOrSuper();
    };
    services.isTester = [auth] {
        const auto store = auth.lock();
        return store && store->isTester();
    };
    services.hasPermission = [auth](const QString& key) {
        const auto store = auth.lock();
        return store && store->hasPermission(key);
    };
    services.userId = [auth]() -> qint64 {
        const auto store = auth.lock();
        return store ? store->userId().get() : -1;
    };
    services.go = [](const QString& path) { Global::go(path); };
    services.clock = &framework::Clock::system();
    if (const auto languages = optional<framework::LanguageStore>(locator)) {
        services.researchProjectName = framework::appLocalizations(*languages).research_project_name();
    }
    return services;
}

GroupScreen::Services groupServices() {
    framework::Locator& locator = framework::Locator::instance();
    GroupScreen::Services services;
    services.projectApi = locator.get<ProjectApi>();
    services.taskApi = optional<GroupTaskApi>(locator);
    services.projectStore = optional<ProjectStore>(locator);
    return services;
}

}  // namespace

void registerProjectScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("ProjectScreen"), [](const ScreenArgs&) -> QWidget* {
        return new ProjectScreen(listServices());
    });
    screens.add(QStringLiteral("GroupScreen"), [](const ScreenArgs&) -> QWidget* {
        return new GroupScreen(groupServices());
    });
    screens.add(QStringLiteral("ProjectDetailWidget"), [](const ScreenArgs& args) -> QWidget* {
        return new ProjectDetailWidget(args.values.value(QStringLiteral("projectId")).toLongLong(), pageServices());
    });
    screens.add(QStringLiteral("NavFlowEditor"), [](const ScreenArgs& args) -> QWidget* {
        return new widgets::NavFlowEditor(args.values.value(QStringLiteral("navId")).toLongLong(),
                                          args.values.value(QStringLiteral("productLine")).toLongLong(),
                                          optional<models::ItemConfigApi>(framework::Locator::instance()));
    });
}

}  // namespace qd::client
