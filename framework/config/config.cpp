#include "framework/config/config.h"

#include "framework/config/endpoints.h"

#include <algorithm>

namespace qd::framework {

namespace {

// The installation's settings, read once for the first values below.
const DeploymentSettings& deployment() {
    static const DeploymentSettings settings;
    return settings;
}

}  // namespace

// Defined here, not inline in the header: the application library and the programs linking it
// share one copy of every mutable setting.
int Config::versionCode = 51;
int Config::appId = 1;
int Config::languageType = 1;
QString Config::merchant = deployment().defaultMerchant;
QString Config::institute = deployment().defaultMerchant;
const QString Config::kResearchDesktopAppCode = QStringLiteral("corvath_research_desktop");
QString Config::appCode = QStringLiteral("corvath_research_desktop");
QString Config::appName = QStringLiteral("Quillondesk");
QString Config::assistantName = QStringLiteral("Pemmo");
QString Config::homeRoute = QStringLiteral("/dashboard");
int Config::userType = 2;
int Config::productLine = 0;
bool Config::inReview = false;
bool Config::needReview = true;
bool Config::needRegister = false;
bool Config::showMerchants = false;
bool Config::showNetwork = true;
bool Config::isInternal = false;
bool Config::isInternalDemo = false;
bool Config::enablePwdLogin = false;
bool Config::isDev = true;
int Config::devWorkflowId = -1;
int Config::prodWorkflowId = -1;
QString Config::userAgreementUrl = deployment().productSiteUrl + QStringLiteral("/user.html");
QString Config::privacyPolicyUrl = deployment().productSiteUrl + QStringLiteral("/private.html");
QString Config::engineCardImageUrl = deployment().cardImageUrl;
QSizeF Config::windowSize{400, 800};
QList<plat::ConnectivityKind> Config::connectivityResult{plat::ConnectivityKind::None};
QString Endpoints::baseUrl = deployment().restUrl;
QString Endpoints::uploadUrl = deployment().uploadUrl;
QString Endpoints::socketUrl = deployment().socketUrl;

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
