#include "client/screens/account/account_screens.h"

#include "client/routes/screen_registry.h"
#include "client/screens/account/app_selection_screen.h"
#include "client/screens/account/code_screen.h"
#include "client/screens/account/entry_screens.h"
#include "client/screens/account/login_screen.h"
#include "client/screens/account/profile_screen.h"
#include "client/screens/account/register_screens.h"
#include "framework/router/page_host.h"

namespace qd::client {

namespace {

int intValue(const ScreenArgs& args, const char* name) { return args.values.value(QString::fromLatin1(name)).toInt(); }

}  // namespace

void registerAccountScreens(ScreenRegistry& screens) {
    // Each is built inside the view that shows it (pageHost()): their looks set style sheets of
    // their own, which a move into the view would re-polish with everything under them.
    using framework::pageHost;
    screens.add(QStringLiteral("LoadingScreen"), [](const ScreenArgs&) { return new LoadingScreen(pageHost()); });
    screens.add(QStringLiteral("LoginScreen"), [](const ScreenArgs&) { return new LoginScreen({}, pageHost()); });
    screens.add(QStringLiteral("CodeScreen"), [](const ScreenArgs&) { return new CodeScreen(pageHost()); });
    screens.add(QStringLiteral("ReviewScreen"), [](const ScreenArgs& args) {
        return new ReviewScreen(intValue(args, "status"), pageHost());
    });
    screens.add(QStringLiteral("RegisterAccount"), [](const ScreenArgs&) { return new RegisterAccount(pageHost()); });
    screens.add(QStringLiteral("ProtocolScreen"), [](const ScreenArgs& args) {
        return new ProtocolScreen(intValue(args, "type"), pageHost());
    });
    screens.add(QStringLiteral("AppSelectionScreen"),
                [](const ScreenArgs&) { return new AppSelectionScreen(pageHost()); });
    screens.add(QStringLiteral("ErrorScreen"), [](const ScreenArgs&) { return new ErrorScreen(pageHost()); });
    screens.add(QStringLiteral("WelcomeScreen"), [](const ScreenArgs&) { return new WelcomeScreen(pageHost()); });
    screens.add(QStringLiteral("ProfileScreen"), [](const ScreenArgs&) { return new ProfileScreen(pageHost()); });
}

}  // namespace qd::client
