#include "client/screens/account/account_screens.h"

#include "client/routes/screen_registry.h"
#include "client/screens/account/app_selection_screen.h"
#include "client/screens/account/code_screen.h"
#include "client/screens/account/entry_screens.h"
#include "client/screens/account/login_screen.h"
#include "client/screens/account/profile_screen.h"
#include "client/screens/account/register_screens.h"

namespace qd::client {

namespace {

int intValue(const ScreenArgs& args, const char* name) { return args.values.value(QString::fromLatin1(name)).toInt(); }

}  // namespace

void registerAccountScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("LoadingScreen"), [](const ScreenArgs&) { return new LoadingScreen; });
    screens.add(QStringLiteral("LoginScreen"), [](const ScreenArgs&) { return new LoginScreen; });
    screens.add(QStringLiteral("CodeScreen"), [](const ScreenArgs&) { return new CodeScreen; });
    screens.add(QStringLiteral("ReviewScreen"),
                [](const ScreenArgs& args) { return new ReviewScreen(intValue(args, "status")); });
    screens.add(QStringLiteral("RegisterAccount"), [](const ScreenArgs&) { return new RegisterAccount; });
    screens.add(QStringLiteral("ProtocolScreen"),
                [](const ScreenArgs& args) { return new ProtocolScreen(intValue(args, "type")); });
    screens.add(QStringLiteral("AppSelectionScreen"), [](const ScreenArgs&) { return new AppSelectionScreen; });
    screens.add(QStringLiteral("ErrorScreen"), [](const ScreenArgs&) { return new ErrorScreen; });
    screens.add(QStringLiteral("WelcomeScreen"), [](const ScreenArgs&) { return new WelcomeScreen; });
    screens.add(QStringLiteral("ProfileScreen"), [](const ScreenArgs&) { return new ProfileScreen; });
}

}  // namespace qd::client
