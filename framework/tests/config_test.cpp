#include "framework/config/config.h"
#include "framework/config/deployment_settings.h"
#include "framework/config/endpoints.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

// Nothing in this test binary runs the start-up sequence, so every member still holds the value
// the service wiring sees.
TEST(Config, HoldsTheWiringTimeValuesBeforeAnyRefresh) {
    const DeploymentSettings defaults;
    EXPECT_EQ(Config::versionCode, 51);
    EXPECT_EQ(Config::appId, 1);
    EXPECT_EQ(Config::languageType, 1);
    EXPECT_EQ(Config::merchant, defaults.defaultMerchant);
    EXPECT_EQ(Config::institute, defaults.defaultMerchant);
    EXPECT_EQ(Config::appCode, QStringLiteral("corvath_research_desktop"));
    EXPECT_EQ(Config::appName, QStringLiteral("Quillondesk"));
    EXPECT_EQ(Config::homeRoute, QStringLiteral("/dashboard"));
    EXPECT_EQ(Config::userType, 2);
    EXPECT_EQ(Config::productLine, 0);
    EXPECT_FALSE(Config::inReview);
    EXPECT_TRUE(Config::showNetwork);
    EXPECT_FALSE(Config::isInternal);
    EXPECT_FALSE(Config::isInternalDemo);
    EXPECT_TRUE(Config::isDev);
    EXPECT_EQ(Config::devWorkflowId, -1);
    EXPECT_EQ(Config::prodWorkflowId, -1);
    EXPECT_EQ(Config::windowSize, QSizeF(400, 800));
    EXPECT_EQ(Config::connectivityResult, QList<plat::ConnectivityKind>{plat::ConnectivityKind::None});
    EXPECT_EQ(Config::userAgreementUrl, defaults.productSiteUrl + QStringLiteral("/user.html"));
    EXPECT_EQ(Config::privacyPolicyUrl, defaults.productSiteUrl + QStringLiteral("/private.html"));
    EXPECT_EQ(Endpoints::baseUrl, defaults.restUrl);
    EXPECT_EQ(Endpoints::uploadUrl, defaults.uploadUrl);
    EXPECT_EQ(Endpoints::socketUrl, defaults.socketUrl);
}

TEST(Config, BuiltInAddressesAreTheExternalProductionShapes) {
    const DeploymentSettings defaults;
    EXPECT_TRUE(defaults.restUrl.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(defaults.restUrl.endsWith(QStringLiteral("/api/v1")));
    EXPECT_TRUE(defaults.uploadUrl.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(defaults.uploadUrl.endsWith(QStringLiteral("/api/v1")));
    EXPECT_TRUE(defaults.socketUrl.startsWith(QStringLiteral("wss://")));
    EXPECT_TRUE(defaults.socketUrl.endsWith(QStringLiteral("/websocket")));
}

TEST(Config, WorkflowIdFollowsTheDevelopmentFlag) {
    const bool dev = Config::isDev;
    const int devId = Config::devWorkflowId;
    const int prodId = Config::prodWorkflowId;
    Config::devWorkflowId = 11;
    Config::prodWorkflowId = 22;
    Config::isDev = true;
    EXPECT_EQ(Config::workflowId(), 11);
    Config::isDev = false;
    EXPECT_EQ(Config::workflowId(), 22);
    Config::isDev = dev;
    Config::devWorkflowId = devId;
    Config::prodWorkflowId = prodId;
}

struct SideWidthCase {
    const char* name;
    double screenWidth;
    SideWidthOptions options;
    double expected;
};

class ConfigSideWidth : public ::testing::TestWithParam<SideWidthCase> {};

TEST_P(ConfigSideWidth, ScalesThenRaisesThenCaps) {
    EXPECT_DOUBLE_EQ(Config::calcSideWidth(GetParam().screenWidth, GetParam().options), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigSideWidth,
    ::testing::Values(SideWidthCase{"DefaultsNarrow", 400, {}, 300},
                      SideWidthCase{"DefaultsWide", 3000, {}, 300},
                      SideWidthCase{"Wide1280", 1280, {.maxWidth = 400, .scale = 0.4}, 400},
                      SideWidthCase{"Narrow700", 700, {.maxWidth = 400, .scale = 0.4}, 300},
                      SideWidthCase{"Middle800", 800, {.maxWidth = 400, .scale = 0.4}, 320},
                      SideWidthCase{"Cap450", 1280, {.maxWidth = 450, .scale = 0.4}, 450}),
    [](const auto& info) { return std::string(info.param.name); });

struct MiniCase {
    const char* name;
    QSizeF size;
    bool expected;
};

class ConfigIsMini : public ::testing::TestWithParam<MiniCase> {};

TEST_P(ConfigIsMini, NeedsANonEmptySizeBelow600Wide) {
    EXPECT_EQ(Config::isMini(GetParam().size), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigIsMini,
                         ::testing::Values(MiniCase{"JustBelow", QSizeF(599.5, 800), true},
                                           MiniCase{"AtLimit", QSizeF(600, 800), false},
                                           MiniCase{"Empty", QSizeF(0, 0), false},
                                           MiniCase{"NoHeight", QSizeF(300, 0), false},
                                           MiniCase{"InitialWindow", QSizeF(400, 800), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Config, InitialWindowCountsAsMiniScreen) {
    EXPECT_TRUE(Config::isMiniScreen());
}

class DeploymentSettingsLoad : public ::testing::Test {
protected:
    QString writeFile(const QByteArray& text) {
        const QString path = dir_.filePath(QStringLiteral("deployment.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(DeploymentSettingsLoad, NothingConfiguredGivesTheDefaults) {
    EXPECT_EQ(DeploymentSettings::load(QProcessEnvironment(), QString()), DeploymentSettings());
}

TEST_F(DeploymentSettingsLoad, FileThenEnvironment) {
    const QString path = writeFile(
        "[backend]\n"
        "restUrl=https://rest.example.org/api/v1/\n"
        "socketUrl=wss://ws.example.org/websocket\n"
        "[site]\n"
        "productUrl=https://www.example.org\n"
        "cardImageUrl=https://cdn.example.org/chat/card.png\n"
        "[merchant]\n"
        "default=Acme\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QD_UPLOAD_URL"), QStringLiteral("http://127.0.0.1:8881/api/v1"));
    environment.insert(QStringLiteral("QD_SOCKET_URL"), QStringLiteral("ws://127.0.0.1:30001/websocket"));

    const DeploymentSettings settings = DeploymentSettings::load(environment, path);

    EXPECT_EQ(settings.restUrl, QStringLiteral("https://rest.example.org/api/v1"));
    EXPECT_EQ(settings.uploadUrl, QStringLiteral("http://127.0.0.1:8881/api/v1"));
    EXPECT_EQ(settings.socketUrl, QStringLiteral("ws://127.0.0.1:30001/websocket"));
    EXPECT_EQ(settings.productSiteUrl, QStringLiteral("https://www.example.org"));
    EXPECT_EQ(settings.defaultMerchant, QStringLiteral("Acme"));
    EXPECT_EQ(settings.cardImageUrl, QStringLiteral("https://cdn.example.org/chat/card.png"));
}

TEST_F(DeploymentSettingsLoad, IntranetHostsAndPortsWithTheirDefaults) {
    const DeploymentSettings defaults;
    EXPECT_EQ(defaults.intranetRestPort, 8881);
    EXPECT_EQ(defaults.intranetSocketPort, 30001);

    const QString path = writeFile(
        "[intranet]\n"
        "restHost=10.0.0.5\n"
        "socketHost=ws.hospital.lan\n"
        "socketPort=30002\n"
        "[merchant]\n"
        "test=trial\n"
        "tenant=T0\n"
        "rows=\"1,Acme,acme;2,Beta,beta,B1\"\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QD_INTRANET_REST_PORT"), QStringLiteral("9000"));

    const DeploymentSettings settings = DeploymentSettings::load(environment, path);

    EXPECT_EQ(settings.intranetRestHost, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(settings.intranetRestPort, 9000);
    EXPECT_EQ(settings.intranetSocketHost, QStringLiteral("ws.hospital.lan"));
    EXPECT_EQ(settings.intranetSocketPort, 30002);
    EXPECT_EQ(settings.testMerchant, QStringLiteral("trial"));
    EXPECT_EQ(settings.defaultTenant, QStringLiteral("T0"));
    EXPECT_EQ(settings.merchantRows, QStringLiteral("1,Acme,acme;2,Beta,beta,B1"));
}

struct RejectedCase {
    const char* name;
    const char* variable;
    const char* value;
};

class DeploymentSettingsRejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(DeploymentSettingsRejects, UnusableAddressesKeepTheDefault) {
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(GetParam().variable), QString::fromUtf8(GetParam().value));
    EXPECT_EQ(DeploymentSettings::load(environment, QString()), DeploymentSettings());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeploymentSettingsRejects,
    ::testing::Values(RejectedCase{"NoScheme", "QD_REST_URL", "rest.example.org/api/v1"},
                      RejectedCase{"FileScheme", "QD_REST_URL", "file:///etc/passwd"},
                      RejectedCase{"NoHost", "QD_UPLOAD_URL", "https:///api/v1"},
                      RejectedCase{"Credentials", "QD_REST_URL", "https://user:pw@rest.example.org/api/v1"},
                      RejectedCase{"Query", "QD_REST_URL", "https://rest.example.org/api/v1?x=1"},
                      RejectedCase{"WebSchemeForSocket", "QD_SOCKET_URL", "https://ws.example.org/websocket"},
                      RejectedCase{"SocketSchemeForRest", "QD_REST_URL", "wss://rest.example.org/api/v1"},
                      RejectedCase{"Empty", "QD_PRODUCT_SITE_URL", ""},
                      RejectedCase{"HostWithPath", "QD_INTRANET_REST_HOST", "10.0.0.5/evil"},
                      RejectedCase{"HostWithPort", "QD_INTRANET_SOCKET_HOST", "10.0.0.6:1"},
                      RejectedCase{"HostWithCredentials", "QD_INTRANET_REST_HOST", "u@10.0.0.5"},
                      RejectedCase{"EmptyHost", "QD_INTRANET_REST_HOST", " "},
                      RejectedCase{"PortZero", "QD_INTRANET_REST_PORT", "0"},
                      RejectedCase{"PortTooLarge", "QD_INTRANET_SOCKET_PORT", "65536"},
                      RejectedCase{"PortNotANumber", "QD_INTRANET_REST_PORT", "http"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeploymentSettingsLoad, ApplyingPutsTheInstallationsValuesInPlace) {
    const QString merchant = Config::merchant;
    const QString institute = Config::institute;
    const QString agreement = Config::userAgreementUrl;
    const QString privacy = Config::privacyPolicyUrl;
    const QString base = Endpoints::baseUrl;
    const QString upload = Endpoints::uploadUrl;
    const QString socket = Endpoints::socketUrl;

    DeploymentSettings settings;
    settings.restUrl = QStringLiteral("https://rest.example.org/api/v1");
    settings.uploadUrl = QStringLiteral("https://upload.example.org/api/v1");
    settings.socketUrl = QStringLiteral("wss://ws.example.org/websocket");
    settings.productSiteUrl = QStringLiteral("https://www.example.org");
    settings.defaultMerchant = QStringLiteral("Acme");
    Config::applyDeployment(settings);

    EXPECT_EQ(Endpoints::baseUrl, settings.restUrl);
    EXPECT_EQ(Endpoints::uploadUrl, settings.uploadUrl);
    EXPECT_EQ(Endpoints::socketUrl, settings.socketUrl);
    EXPECT_EQ(Config::merchant, QStringLiteral("Acme"));
    EXPECT_EQ(Config::institute, QStringLiteral("Acme"));
    EXPECT_EQ(Config::userAgreementUrl, QStringLiteral("https://www.example.org/user.html"));
    EXPECT_EQ(Config::privacyPolicyUrl, QStringLiteral("https://www.example.org/private.html"));

    Config::merchant = merchant;
    Config::institute = institute;
    Config::userAgreementUrl = agreement;
    Config::privacyPolicyUrl = privacy;
    Endpoints::baseUrl = base;
    Endpoints::uploadUrl = upload;
    Endpoints::socketUrl = socket;
}

}  // namespace
}  // namespace qd::framework
