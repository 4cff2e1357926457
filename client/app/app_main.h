#pragma once

#include <functional>
#include <memory>

namespace qd::framework {
class Clock;
}
namespace qd::plat {
class PluginRegistry;
}

namespace qd::client {

class DialogPresenter;
class MainWindow;
class Navigator;

struct AppStartOptions {
    // The system clock when none is given.
    framework::Clock* clock = nullptr;
    // Plain Qt dialogs over the main window when none is given.
    std::shared_ptr<DialogPresenter> dialogs;
    // A location recorder when none is given.
    std::shared_ptr<Navigator> navigator;
    // Runs once the start-up has completed (not after a failed one).
    std::function<void()> onStarted;
};

// The application library's entry point. Creates the main window and starts the start-up
// sequence, which runs on the event loop and logs "Uncaught error" for anything that escapes it:
// the service wiring, the static configuration and environment, the window (shown as soon as the
// wiring is done; nothing waits for the backend), the box store and the root view. Returns the
// window; the registry must outlive it.
MainWindow* appMain(plat::PluginRegistry& platform, AppStartOptions options = {});

// Whether the last start-up has completed.
bool isAppStarted();

// Undoes what the start-up registered (services, global subscriptions, account state); the
// process's end and tests call it while the application object still exists.
void shutDownApp();

}  // namespace qd::client
