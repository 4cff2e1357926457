#include "tessary/core/tool/tools/web_tool_settings.h"

#include "framework/config/deployment_settings.h"

namespace qd::tessary {

WebToolSettings WebToolSettings::fromDeployment(const framework::DeploymentSettings& deployment) {
    WebToolSettings settings;
    for (const QString& host : deployment.webFetchAllowedHosts.split(u',', Qt::SkipEmptyParts)) {
        if (!host.trimmed().isEmpty()) {
            settings.fetchAllowedHosts.append(host.trimmed());
        }
    }
    settings.homePage = deployment.productSiteUrl;
    settings.searchBaseUrl = deployment.webSearchUrl;
    return settings;
}

}  // namespace qd::tessary
