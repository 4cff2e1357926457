#include "client/network/environment_addresses.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"

namespace qd::client {

namespace {

QString intranetAddress(const QString& scheme, const QString& host, int port, const QString& path) {
    return scheme + QStringLiteral("://") + host + u':' + QString::number(port) + path;
}

}  // namespace

EnvironmentAddresses EnvironmentAddresses::forEnvironment(NetworkEnvironment environment,
                                                          const framework::DeploymentSettings& settings) {
    EnvironmentAddresses addresses;
    if (environment == NetworkEnvironment::Internal) {
        addresses.baseUrl = intranetAddress(QStringLiteral("http"), settings.intranetRestHost,
                                            settings.intranetRestPort, QStringLiteral("/api/v1"));
        addresses.uploadUrl = addresses.baseUrl;
        addresses.socketUrl = intranetAddress(QStringLiteral("ws"), settings.intranetSocketHost,
                                              settings.intranetSocketPort, QStringLiteral("/websocket"));
        addresses.userAgreementUrl = settings.productSiteUrl + QStringLiteral("/user.html");
        addresses.privacyPolicyUrl = settings.productSiteUrl + QStringLiteral("/private.html");
        return addresses;
    }
    addresses.baseUrl = settings.restUrl;
    addresses.uploadUrl = settings.uploadUrl;
    addresses.socketUrl = settings.socketUrl;
    addresses.userAgreementUrl = settings.productSiteUrl + QStringLiteral("/assist/user.html");
    addresses.privacyPolicyUrl = settings.productSiteUrl + QStringLiteral("/assist/private.html");
    return addresses;
}

void EnvironmentAddresses::apply() const {
    framework::Endpoints::baseUrl = baseUrl;
    framework::Endpoints::uploadUrl = uploadUrl;
    framework::Endpoints::socketUrl = socketUrl;
    framework::Config::userAgreementUrl = userAgreementUrl;
    framework::Config::privacyPolicyUrl = privacyPolicyUrl;
}

}  // namespace qd::client
