#pragma once

namespace qd::plat {
class PluginRegistry;
}

// Registers the host's platform plug-ins with the registry, in their fixed order.
void RegisterGeneratedPlugins(qd::plat::PluginRegistry& registry);
