#pragma once

#include "framework/config/deployment_settings.h"

#include <QString>

namespace qd::framework {

// The backend's base addresses. They start at the external network's production addresses and
// the environment selection re-points them; the endpoint tables put their paths behind them.
class Endpoints {
public:
    Endpoints() = delete;

    // REST base address; its path ends in "/api/v1".
    static inline QString baseUrl = DeploymentSettings().restUrl;
    // Upload base address of the subject upload operations; its path ends in "/api/v1".
    static inline QString uploadUrl = DeploymentSettings().uploadUrl;
    // Websocket address; its path ends in "/websocket".
    static inline QString socketUrl = DeploymentSettings().socketUrl;
};

}  // namespace qd::framework
