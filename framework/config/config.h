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
    static int versionCode;
    // 101 once the start-up has wired the services; the wiring itself still sends 1.
    static int appId;
    // Type number of the current edition; the language store's first code ("ZH") under product
    // line 0 is type 1.
    static int languageType;
    // The default merchant code; the internal environments set "Quenby".
    static QString merchant;
    // Sent as "institute" with quiz reports; after the deployment is applied nothing changes it.
    static QString institute;
    // The application code of the research desktop edition: what the start-up sets appCode to, and
    // what screens compare it with.
    static const QString kResearchDesktopAppCode;
    static QString appCode;
    static QString appName;
    // Display name of the assistant persona ("Pemmo" in the external network).
    static QString assistantName;
    static QString homeRoute;
    // 100 from the first environment refresh on.
    static int userType;
    // 1 once the start-up has wired the services.
    static int productLine;
    // The server reports this very version as the one under review.
    static bool inReview;
    // needReview, needRegister, showMerchants and enablePwdLogin are set by every environment
    // refresh before a screen reads them; until then they hold the restrictive choice.
    static bool needReview;
    static bool needRegister;
    static bool showMerchants;
    // The login screen shows its network selector.
    static bool showNetwork;
    // Persisted as "is_internal".
    static bool isInternal;
    // Persisted as "is_internal_demo"; only a stored true turns it on.
    static bool isInternalDemo;
    static bool enablePwdLogin;
    // Selects the "dev_" preference prefix; every environment refresh clears it.
    static bool isDev;
    static int devWorkflowId;
    static int prodWorkflowId;
    // The internal network's agreement pages until the first environment refresh.
    static QString userAgreementUrl;
    static QString privacyPolicyUrl;
    // The picture of the local flow engine's text cards (a deployment setting).
    static QString engineCardImageUrl;
    // The window's logical size, rewritten by the root view on every rebuild.
    static QSizeF windowSize;
    // The last result of the network monitor; "none" until its first report.
    static QList<plat::ConnectivityKind> connectivityResult;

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
