#pragma once

namespace qd::plat {

class PluginRegistry;

// Registers the desktop implementations of every platform plug-in, in the host's fixed order.
// Plug-ins the application never calls keep their place with no service behind them.
void registerDesktopPlugins(PluginRegistry& registry);

}  // namespace qd::plat
