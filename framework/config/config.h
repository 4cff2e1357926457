#pragma once

#include "framework/config/deployment_settings.h"
#include "plat/services/connectivity.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace qd::framework {

struct SideWidthOptions {
    double maxWidth = 300;
    double scale = 0.3;
};

// The process-wide static configuration read by every layer. Every member holds the value given
// here until the start-up sequence and the environment selection set it, so code that runs during
// the service wiring sees application id 1, product line 0, user type 2, the "dev" flag and the
// production base addresses (Endpoints), whatever environment is stored.
class Config {
public:
    Config() = delete;

    // Sent as "versionCode" / "version" and compared with the server's version code.
    static inline int versionCode = 51;
    // 101 once the start-up has wired the services; the wiring itself still sends 1.
    static inline int appId = 1;
    // Type number of the current edition; the language store's first code ("ZH") under product
    // line 0 is type 1.
    static inline int languageType = 1;
    // The default merchant code; the internal environments set "Quenby".
    static inline QString merchant = DeploymentSettings().defaultMerchant;
    // Sent as "institute" with quiz reports; after the deployment is applied nothing changes it.
    static inline QString institute = DeploymentSettings().defaultMerchant;
    // The application code of the research desktop edition: what the start-up sets appCode to, and
    // what screens compare it with.
    static inline const QString kResearchDesktopAppCode = QStringLiteral("corvath_research_desktop");
    static inline QString appCode = kResearchDesktopAppCode;
    static inline QString appName = QStringLiteral("Quillondesk");
    // Display name of the assistant persona ("Pemmo" in the external network).
    static inline QString assistantName = QStringLiteral("Pemmo");
    static inline QString homeRoute = QStringLiteral("/dashboard");
    // 100 from the first environment refresh on.
    static inline int userType = 2;
    // 1 once the start-up has wired the services.
    static inline int productLine = 0;
    // The server reports this very version as the one under review.
    static inline bool inReview = false;
    // needReview, needRegister, showMerchants and enablePwdLogin are set by every environment
    // refresh before a screen reads them; until then they hold the restrictive choice.
    static inline bool needReview = true;
    static inline bool needRegister = false;
    static inline bool showMerchants = false;
    // The login screen shows its network selector.
    static inline bool showNetwork = true;
    // Persisted as "is_internal".
    static inline bool isInternal = false;
    // Persisted as "is_internal_demo"; only a stored true turns it on.
    static inline bool isInternalDemo = false;
    static inline bool enablePwdLogin = false;
    // Selects the "dev_" preference prefix; every environment refresh clears it.
    static inline bool isDev = true;
    static inline int devWorkflowId = -1;
    static inline int prodWorkflowId = -1;
    // The internal network's agreement pages until the first environment refresh.
    static inline QString userAgreementUrl =
        DeploymentSettings().productSiteUrl + QStringLiteral("/user.html");
    static inline QString privacyPolicyUrl =
        DeploymentSettings().productSiteUrl + QStringLiteral("/private.html");
    // The picture of the local flow engine's text cards (a deployment setting).
    static inline QString engineCardImageUrl = DeploymentSettings().cardImageUrl;
    // The window's logical size, rewritten by the root view on every rebuild.
    static inline QSizeF windowSize{400, 800};
    // The last result of the network monitor; "none" until its first report.
    static inline QList<plat::ConnectivityKind> connectivityResult{plat::ConnectivityKind::None};

    // Puts the installation's addresses and default merchant in place of the built-in defaults:
    // the three base addresses, `merchant`, `institute`, the two agreement pages and the engine's
    // card picture. The start-up
    // calls it before the service wiring.
    static void applyDeployment(const DeploymentSettings& settings);

    static int workflowId() { return isDev ? devWorkflowId : prodWorkflowId; }
    // A size that is not empty and narrower than 600.
    static bool isMini(const QSizeF& size);
    static bool isMiniScreen() { return isMini(windowSize); }
    // Width of a side panel: screenWidth × scale, at least 300, at most maxWidth.
    static double calcSideWidth(double screenWidth, SideWidthOptions options = {});
};

}  // namespace qd::framework
