#include "runner/generated_plugin_registrant.h"

#include "plat/qt/desktop_plugins.h"

void RegisterGeneratedPlugins(qd::plat::PluginRegistry& registry) {
    qd::plat::registerDesktopPlugins(registry);
}
