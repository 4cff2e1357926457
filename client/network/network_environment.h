#pragma once

#include <QString>

namespace qd::client {

// The backend the application talks to. The demonstration behaves like the internal network
// towards the user but talks to the production backend.
enum class NetworkEnvironment { External, Internal, InternalDemo };

// The demo flag only matters when the internal flag is set.
NetworkEnvironment environmentOf(bool isInternal, bool isInternalDemo);
// The current environment by the flags in Config.
NetworkEnvironment currentEnvironment();
// The label shown to users: "外网", "内网", "院内模拟".
QString environmentLabel(NetworkEnvironment environment);

}  // namespace qd::client
