#pragma once

namespace qd::plat {
class PluginRegistry;
}

namespace qd::client {

class MainWindow;

// The application library's entry point. Takes the host's platform services, prepares and shows
// the main window, and returns; the host then runs the event loop. The registry must outlive the
// window.
MainWindow* appMain(plat::PluginRegistry& platform);

}  // namespace qd::client
