#include "framework/config/config.h"

#include "framework/config/endpoints.h"

#include <algorithm>

namespace qd::framework {

void Config::applyDeployment(const DeploymentSettings& settings) {
    Endpoints::baseUrl = settings.restUrl;
    Endpoints::uploadUrl = settings.uploadUrl;
    Endpoints::socketUrl = settings.socketUrl;
    merchant = settings.defaultMerchant;
    institute = settings.defaultMerchant;
    userAgreementUrl = settings.productSiteUrl + QStringLiteral("/user.html");
    privacyPolicyUrl = settings.productSiteUrl + QStringLiteral("/private.html");
    engineCardImageUrl = settings.cardImageUrl;
}

bool Config::isMini(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0 && size.width() < 600;
}

double Config::calcSideWidth(double screenWidth, SideWidthOptions options) {
    return std::min(std::max(screenWidth * options.scale, 300.0), options.maxWidth);
}

}  // namespace qd::framework
