#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace qd::framework {
class Clock;
class Router;
}  // namespace qd::framework

namespace qd::client {

class MainWindow;
class Navigator;
class ShellAccount;
class UserModePersistence;

// The route tree and the sidebar shell of the running application, built over the services the
// start-up registered (AppStore, AuthStore, LanguageStore, SharedPreferenceHelper): the router
// with tab-screen frames and the subject-mode guard, its view in the main window, and Global's
// navigation switched to it. The subject-mode persistence is registered in the locator for the
// subject screens. Lives as long as the window.
class AppShell final : public QObject {
    Q_OBJECT

public:
    // Call once, after the service wiring and Global's environment are in place.
    static AppShell* install(MainWindow* window, framework::Clock& clock);
    ~AppShell() override;

    framework::Router& router() { return *router_; }
    const std::shared_ptr<Navigator>& navigator() const { return navigator_; }
    UserModePersistence& userMode() { return *userMode_; }

    // Opens the start location "/".
    void start();

private:
    AppShell(MainWindow* window, framework::Clock& clock);

    std::shared_ptr<ShellAccount> account_;
    std::shared_ptr<UserModePersistence> userMode_;
    std::unique_ptr<framework::Router> router_;
    std::shared_ptr<Navigator> navigator_;
};

}  // namespace qd::client
