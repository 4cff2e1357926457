#include "client/screens/schedule/schedule_screens.h"

#include "client/app/global.h"
#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/routes/screen_registry.h"
#include "client/screens/schedule/group_node_config_widget.h"
#include "client/screens/schedule/schedule_config_sub_widget.h"
#include "client/screens/schedule/schedule_screen.h"
#include "client/stores/project_store.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "models/api/subject_api.h"
#include "widgets/api/ema_api.h"

namespace qd::client {

namespace {

template <class T>
std::shared_ptr<T> optional(framework::Locator& locator) {
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

ScheduleServices scheduleServices() {
    framework::Locator& locator = framework::Locator::instance();
    ScheduleServices services;
    services.researchApi = locator.get<ResearchApi>();
    services.projectApi = locator.get<ProjectApi>();
    services.projectStore = locator.get<ProjectStore>();
    services.itemApi = optional<ItemApi>(locator);
    services.subjectApi = optional<models::SubjectApi>(locator);
    services.preferences = optional<framework::SharedPreferenceHelper>(locator);
    services.emaApi = locator.get<widgets::EmaApi>();
    services.push = [](const QString& location, const QVariant& extra) {
        framework::detachTask(Global::push(location, extra), QStringLiteral("navigation"));
    };
    services.pop = [] { Global::go(QStringLiteral("/schedule")); };
    services.clock = &framework::Clock::system();
    return services;
}

}  // namespace

void registerScheduleScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("ScheduleScreen"),
                [](const ScreenArgs&) -> QWidget* { return new ScheduleScreen(scheduleServices()); });
    screens.add(QStringLiteral("ScheduleConfigSubWidget"), [](const ScreenArgs& args) -> QWidget* {
        ScheduleConfigSubWidget::Inputs inputs;
        inputs.groupId = args.values.value(QStringLiteral("groupId")).toLongLong();
        inputs.parentId = args.values.value(QStringLiteral("parentId")).toLongLong();
        inputs.navType = args.values.value(QStringLiteral("navType")).toLongLong();
        inputs.navId = args.values.value(QStringLiteral("navId")).toLongLong();
        inputs.title = args.values.value(QStringLiteral("title")).toString();
        inputs.navEndTime = args.values.value(QStringLiteral("navEndTime")).toLongLong();
        return new ScheduleConfigSubWidget(std::move(inputs), scheduleServices());
    });
    screens.add(QStringLiteral("GroupNodeConfigWidget"), [](const ScreenArgs& args) -> QWidget* {
        GroupNodeConfigWidget::Params params;
        params.groupId = args.values.value(QStringLiteral("groupId")).toLongLong();
        params.groupName = args.values.value(QStringLiteral("groupName")).toString();
        params.jsonId = args.values.value(QStringLiteral("parentId")).toLongLong();
        params.groupEndTime = args.values.value(QStringLiteral("endTime")).toLongLong();
        params.navCategory = args.values.value(QStringLiteral("navCategory")).value<framework::NavCategory>();
        params.editPermission = args.values.value(QStringLiteral("editPermission")).toBool();
        params.executePermission = args.values.value(QStringLiteral("executePermission")).toBool();
        params.bottomPadding = args.values.value(QStringLiteral("bottomPadding")).toInt();
        params.closeLabel = args.values.value(QStringLiteral("closeLabel")).toString();
        params.closeIcon = args.values.value(QStringLiteral("closeIcon")).toString();
        return new GroupNodeConfigWidget(std::move(params), scheduleServices());
    });
}

}  // namespace qd::client
