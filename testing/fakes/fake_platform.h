#pragma once

#include "plat/plugin_registry.h"

#include <memory>

namespace qd::plat {
class WidgetWindowManager;
}

namespace qd::test {

class FakeConnectivity;
class FakeFileDialogs;
class FakePreferences;
class FakeSecureStore;
class FakeUrlLauncher;

// The host's plug-in table with fakes behind it, in the host's order, for tests that start the
// application in-process. The window manager is the real one: it works on the offscreen platform.
struct FakePlatform {
    FakePlatform();

    plat::PluginRegistry registry;
    std::shared_ptr<FakePreferences> preferences;
    std::shared_ptr<FakeSecureStore> secureStore;
    std::shared_ptr<FakeConnectivity> connectivity;
    std::shared_ptr<FakeFileDialogs> fileDialogs;
    std::shared_ptr<FakeUrlLauncher> urlLauncher;
    std::shared_ptr<plat::WidgetWindowManager> windowManager;
};

}  // namespace qd::test
