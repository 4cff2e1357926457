#include "client/network/network_environment.h"

#include "framework/config/config.h"

namespace qd::client {

NetworkEnvironment environmentOf(bool isInternal, bool isInternalDemo) {
    if (!isInternal) {
        return NetworkEnvironment::External;
    }
    return isInternalDemo ? NetworkEnvironment::InternalDemo : NetworkEnvironment::Internal;
}

NetworkEnvironment currentEnvironment() {
    return environmentOf(framework::Config::isInternal, framework::Config::isInternalDemo);
}

QString environmentLabel(NetworkEnvironment environment) {
    switch (environment) {
        case NetworkEnvironment::External:
            return QStringLiteral("外网");
        case NetworkEnvironment::Internal:
            return QStringLiteral("内网");
        case NetworkEnvironment::InternalDemo:
            return QStringLiteral("院内模拟");
    }
    return {};
}

}  // namespace qd::client
