#pragma once

#include "client/network/network_environment.h"

#include <QString>

namespace qd::framework {
struct DeploymentSettings;
}

namespace qd::client {

// The three base addresses and the two agreement pages of one environment.
struct EnvironmentAddresses {
    QString baseUrl;
    QString uploadUrl;
    QString socketUrl;
    QString userAgreementUrl;
    QString privacyPolicyUrl;

    // The internal network's backend sits on the hospital's hosts, over plain HTTP and websocket;
    // the other two use the production services.
    static EnvironmentAddresses forEnvironment(NetworkEnvironment environment,
                                               const framework::DeploymentSettings& settings);

    // Into Endpoints and Config.
    void apply() const;

    bool operator==(const EnvironmentAddresses&) const = default;
};

}  // namespace qd::client
