#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::framework {
struct DeploymentSettings;
}

namespace qd::tessary {

// What the web tools take from the deployment: the hosts webfetch may reach although they are
// internal, the home page named in its User-Agent, the web-search service's base address, and
// where the search key is stored (none: the environment only).
struct WebToolSettings {
    QStringList fetchAllowedHosts;
    QString homePage;
    QString searchBaseUrl;
    std::function<QCoro::Task<std::optional<QString>>(QString providerId)> keyLookup;

    static WebToolSettings fromDeployment(const framework::DeploymentSettings& deployment);
};

}  // namespace qd::tessary
