#include "client/network/network_environment.h"
#include "client/network/environment_addresses.h"
#include "client/network/merchant_table.h"
#include "client/network/network_refresh.h"
#include "client/network/network_switch.h"
#include "client/network/network_switch_dialog.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/locator.h"
#include "framework/data/network/http_client.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/helper_backed_preferences.h"
#include "framework/stores/language_store.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using qd::client::EnvironmentAddresses;
using qd::client::MerchantTable;
using qd::client::NetworkEnvironment;
using qd::client::NetworkSwitch;
using qd::client::NetworkSwitchPrompt;
using qd::framework::Config;
using qd::framework::DeploymentSettings;
using qd::framework::EndpointBase;
using qd::framework::Endpoints;
using qd::framework::HttpClient;
using qd::framework::LanguageStore;
using qd::framework::Locator;
using qd::framework::SharedPreferenceHelper;

const QString kRest = QStringLiteral("https://rest.example.org/api/v1");
const QString kUpload = QStringLiteral("https://upload.example.org/api/v1");
const QString kSocket = QStringLiteral("wss://ws.example.org/websocket");
const QString kSite = QStringLiteral("https://www.example.org");
const QString kIntranetRest = QStringLiteral("http://10.0.0.5:8881/api/v1");
const QString kIntranetSocket = QStringLiteral("ws://10.0.0.6:30001/websocket");

DeploymentSettings testSettings() {
    DeploymentSettings settings;
    settings.restUrl = kRest;
    settings.uploadUrl = kUpload;
    settings.socketUrl = kSocket;
    settings.productSiteUrl = kSite;
    settings.defaultMerchant = QStringLiteral("acme");
    settings.testMerchant = QStringLiteral("trial");
    settings.defaultTenant = QStringLiteral("T0");
    // The second row shares its id with the trial row.
    settings.merchantRows = QStringLiteral("1,Acme,acme;8,Beta,beta,beta");
    settings.intranetRestHost = QStringLiteral("10.0.0.5");
    settings.intranetSocketHost = QStringLiteral("10.0.0.6");
    settings.assistantFullName = QStringLiteral("Pemmo Full");
    return settings;
}

// Keeps the process-wide configuration and locator as they were before each test.
class NetworkEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        helper = std::make_shared<SharedPreferenceHelper>(preferences, secureStore);
        qd::test::runTask(helper->load());
        languagePreferences = std::make_unique<qd::framework::HelperLanguagePreferences>(*helper);
        languageStore = std::make_shared<LanguageStore>(*languagePreferences);
        httpClient = HttpClient::create(nullptr, nullptr);
        Locator::instance().registerSingleton<SharedPreferenceHelper>(helper);
        Locator::instance().registerSingleton<LanguageStore>(languageStore);
        Locator::instance().registerSingleton<HttpClient>(httpClient);
        qd::client::setNetworkRefreshContext(
            {testSettings(), [this] { ++pathCacheClears; }, [this] { ++providerReloads; }});
    }

    void TearDown() override {
        Locator::instance().unregister<HttpClient>();
        Locator::instance().unregister<LanguageStore>();
        Locator::instance().unregister<SharedPreferenceHelper>();
        qd::client::setNetworkRefreshContext({DeploymentSettings(), {}, {}});
        MerchantTable::setMerchants({});
        saved.restore();
    }

    struct Saved {
        bool isInternal = Config::isInternal, isInternalDemo = Config::isInternalDemo;
        bool showMerchants = Config::showMerchants, needReview = Config::needReview;
        bool needRegister = Config::needRegister, enablePwdLogin = Config::enablePwdLogin;
        bool isDev = Config::isDev;
        int userType = Config::userType;
        QString merchant = Config::merchant, assistantName = Config::assistantName;
        QString agreement = Config::userAgreementUrl, privacy = Config::privacyPolicyUrl;
        QString base = Endpoints::baseUrl, upload = Endpoints::uploadUrl, socket = Endpoints::socketUrl;

        void restore() const {
            Config::isInternal = isInternal;
            Config::isInternalDemo = isInternalDemo;
            Config::showMerchants = showMerchants;
            Config::needReview = needReview;
            Config::needRegister = needRegister;
            Config::enablePwdLogin = enablePwdLogin;
            Config::isDev = isDev;
            Config::userType = userType;
            Config::merchant = merchant;
            Config::assistantName = assistantName;
            Config::userAgreementUrl = agreement;
            Config::privacyPolicyUrl = privacy;
            Endpoints::baseUrl = base;
            Endpoints::uploadUrl = upload;
            Endpoints::socketUrl = socket;
        }
    } saved;

    qd::test::FakePreferences preferences;
    qd::test::FakeSecureStore secureStore;
    std::shared_ptr<SharedPreferenceHelper> helper;
    std::unique_ptr<qd::framework::HelperLanguagePreferences> languagePreferences;
    std::shared_ptr<LanguageStore> languageStore;
    std::shared_ptr<HttpClient> httpClient;
    int pathCacheClears = 0;
    int providerReloads = 0;
};

struct RefreshCase {
    const char* name;
    bool isInternal;
    bool isInternalDemo;
    const char* merchantBefore;
    // Expected.
    const char* merchant;
    bool showMerchants;
    bool needReview;
    bool loginAsInternal;  // needRegister and enablePwdLogin
    const char* assistantName;
    QString baseUrl;
    QString uploadUrl;
    QString socketUrl;
    const char* agreementPath;
    QStringList merchantCodes;
};

class RefreshNetwork : public NetworkEnvironmentTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshNetwork, SetsTheEnvironmentsConfigurationAndAddresses) {
    const RefreshCase& c = GetParam();
    Config::isInternal = c.isInternal;
    Config::isInternalDemo = c.isInternalDemo;
    Config::merchant = QString::fromUtf8(c.merchantBefore);
    Config::isDev = true;
    Config::userType = 2;

    qd::client::refreshNetwork();

    EXPECT_EQ(Config::merchant, QString::fromUtf8(c.merchant));
    EXPECT_EQ(Config::showMerchants, c.showMerchants);
    EXPECT_EQ(Config::needReview, c.needReview);
    EXPECT_EQ(Config::needRegister, c.loginAsInternal);
    EXPECT_EQ(Config::enablePwdLogin, c.loginAsInternal);
    EXPECT_EQ(Config::userType, 100);
    EXPECT_FALSE(Config::isDev);
    EXPECT_EQ(Config::versionCode, 51);
    EXPECT_EQ(Config::assistantName, QString::fromUtf8(c.assistantName));
    EXPECT_EQ(Endpoints::baseUrl, c.baseUrl);
    EXPECT_EQ(Endpoints::uploadUrl, c.uploadUrl);
    EXPECT_EQ(Endpoints::socketUrl, c.socketUrl);
    EXPECT_EQ(Config::userAgreementUrl, kSite + QString::fromUtf8(c.agreementPath) + "user.html");
    EXPECT_EQ(Config::privacyPolicyUrl, kSite + QString::fromUtf8(c.agreementPath) + "private.html");
    EXPECT_EQ(httpClient->baseUrl(), c.baseUrl) << "the REST client follows";

    QStringList codes;
    for (const auto& row : MerchantTable::merchants()) {
        codes << row.code;
    }
    EXPECT_EQ(codes, c.merchantCodes);

    // The flags are stored as they were applied; the writes of the fake store complete at once.
    EXPECT_EQ(preferences.value("is_internal"), QVariant(c.isInternal));
    EXPECT_EQ(preferences.value("is_internal_demo"), QVariant(c.isInternalDemo));
    EXPECT_EQ(pathCacheClears, 1);
    EXPECT_EQ(providerReloads, 1);
    EXPECT_EQ(languageStore->languages, qd::client::editions());
    EXPECT_EQ(languageStore->code().get(), "RES") << "a stored code that is no edition gives the first";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshNetwork,
                         ::testing::Values(RefreshCase{"FirstStartInternal",
                                                       true,
                                                       false,
                                                       "acme",
                                                       "Quenby",
                                                       false,
                                                       true,
                                                       true,
                                                       "Pemmo Full",
                                                       kIntranetRest,
                                                       kIntranetRest,
                                                       kIntranetSocket,
                                                       "/",
                                                       {"acme", "beta"}},
                                           RefreshCase{"InHospitalDemo",
                                                       true,
                                                       true,
                                                       "acme",
                                                       "Quenby",
                                                       false,
                                                       true,
                                                       true,
                                                       "Pemmo Full",
                                                       kRest,
                                                       kUpload,
                                                       kSocket,
                                                       "/assist/",
                                                       {"acme", "beta"}},
                                           RefreshCase{"ExternalIgnoresTheDemoFlag",
                                                       false,
                                                       true,
                                                       "acme",
                                                       "acme",
                                                       true,
                                                       true,
                                                       false,
                                                       "Pemmo",
                                                       kRest,
                                                       kUpload,
                                                       kSocket,
                                                       "/assist/",
                                                       {"trial", "acme", "beta"}},
                                           RefreshCase{"ExternalAfterInternalKeepsQuenby",
                                                       false,
                                                       false,
                                                       "Quenby",
                                                       "Quenby",
                                                       true,
                                                       true,
                                                       false,
                                                       "Pemmo",
                                                       kRest,
                                                       kUpload,
                                                       kSocket,
                                                       "/assist/",
                                                       {"trial", "acme", "beta"}},
                                           RefreshCase{"ExternalTestMerchantNeedsNoReview",
                                                       false,
                                                       false,
                                                       "trial",
                                                       "trial",
                                                       true,
                                                       false,
                                                       false,
                                                       "Pemmo",
                                                       kRest,
                                                       kUpload,
                                                       kSocket,
                                                       "/assist/",
                                                       {"trial", "acme", "beta"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkEnvironmentTest, TheTrialRowComesFirstOnlyInTheExternalNetwork) {
    const auto external = MerchantTable::build(false, testSettings());
    const auto internal = MerchantTable::build(true, testSettings());
    ASSERT_EQ(external.size(), internal.size() + 1);
    EXPECT_EQ(external[0].name, QStringLiteral("体验账号"));
    EXPECT_EQ(external[0].id, 8);
    EXPECT_EQ(external[0].code, "trial");
    EXPECT_EQ(external[0].tenant, "T0");
    EXPECT_EQ(external[0].type, 1);
    EXPECT_EQ(external.mid(1).size(), internal.size());
    for (qsizetype i = 0; i < internal.size(); ++i) {
        EXPECT_EQ(external[i + 1].code, internal[i].code);
        EXPECT_EQ(external[i + 1].tenant, internal[i].tenant);
    }
}

struct RowsCase {
    const char* name;
    const char* text;
    QStringList expected;  // "id/name/code/tenant"
};

class MerchantRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(MerchantRows, ParseInOrderAndSkipMalformedEntries) {
    QStringList rows;
    for (const auto& row : MerchantTable::parseRows(QString::fromUtf8(GetParam().text), "T0")) {
        rows << QStringLiteral("%1/%2/%3/%4").arg(row.id).arg(row.name, row.code, row.tenant);
    }
    EXPECT_EQ(rows, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MerchantRows,
                         ::testing::Values(RowsCase{"Empty", "", {}},
                                           RowsCase{"DefaultAndOwnTenant",
                                                    " 1, 甲医院 ,a ; 2,B,b,b",
                                                    {"1/甲医院/a/T0", "2/B/b/b"}},
                                           RowsCase{"IdNotANumber", "x,A,a;3,C,c", {"3/C/c/T0"}},
                                           RowsCase{"MissingCode", "1,A;2,B,", {}},
                                           RowsCase{"TooManyFields", "1,A,a,t,extra;2,B,b", {"2/B/b/T0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkEnvironmentTest, AnInProcessSwitchMovesEveryEndpoint) {
    Config::isInternal = false;
    Config::isInternalDemo = false;
    qd::client::refreshNetwork();
    for (const auto& entry : qd::framework::endpointCatalogue()) {
        const QString base = entry.endpoint.base() == EndpointBase::Upload ? kUpload : kRest;
        ASSERT_EQ(entry.endpoint.url(), base + entry.endpoint.path()) << entry.owner << "::" << entry.member;
    }

    Config::isInternal = true;
    qd::client::refreshNetwork();
    for (const auto& entry : qd::framework::endpointCatalogue()) {
        ASSERT_EQ(entry.endpoint.url(), kIntranetRest + entry.endpoint.path())
            << entry.owner << "::" << entry.member;
    }
    EXPECT_EQ(httpClient->baseUrl(), kIntranetRest);
}

TEST_F(NetworkEnvironmentTest, AFailedFlagWriteStillAppliesTheEnvironment) {
    preferences.failWrites(true);
    Config::isInternal = true;
    Config::isInternalDemo = false;
    qd::client::refreshNetwork();
    EXPECT_EQ(Config::merchant, "Quenby");
    EXPECT_EQ(Endpoints::baseUrl, kIntranetRest);
    EXPECT_FALSE(preferences.contains("is_internal"));
}

// Presses the button with `label` in the modal dialog once it is shown.
void pressWhenShown(const QString& label) {
    QTimer::singleShot(0, [label] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == label) {
                button->click();
                return;
            }
        }
        dialog->reject();
        FAIL() << "no button " << label.toStdString();
    });
}

TEST_F(NetworkEnvironmentTest, TheDialogRunsThePressedButtonsAction) {
    qd::test::FakeClock clock;
    std::optional<int> exitCode;
    const NetworkSwitch networkSwitch(helper, clock, [&exitCode](int code) { exitCode = code; });
    Config::isInternal = true;
    Config::isInternalDemo = true;

    pressWhenShown(QStringLiteral("院内使用"));
    const auto chosen = qd::client::showNetworkSwitchDialog(nullptr, networkSwitch);

    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->target, NetworkEnvironment::Internal);
    EXPECT_EQ(preferences.value("is_internal"), QVariant(true));
    EXPECT_EQ(preferences.value("is_internal_demo"), QVariant(false));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(NetworkEnvironmentTest, ClosingTheDialogOtherwiseChoosesNothing) {
    qd::test::FakeClock clock;
    std::optional<int> exitCode;
    const NetworkSwitch networkSwitch(helper, clock, [&exitCode](int code) { exitCode = code; });
    Config::isInternal = true;
    Config::isInternalDemo = true;
    const int writesBefore = preferences.writeCount();

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(qd::client::showNetworkSwitchDialog(nullptr, networkSwitch));
    EXPECT_EQ(preferences.writeCount(), writesBefore);
    EXPECT_FALSE(exitCode);
}

TEST(EnvironmentAddresses, PortsComeFromTheSettings) {
    DeploymentSettings settings = testSettings();
    settings.intranetRestPort = 9000;
    settings.intranetSocketPort = 9001;
    const auto addresses = EnvironmentAddresses::forEnvironment(NetworkEnvironment::Internal, settings);
    EXPECT_EQ(addresses.baseUrl, "http://10.0.0.5:9000/api/v1");
    EXPECT_EQ(addresses.uploadUrl, "http://10.0.0.5:9000/api/v1");
    EXPECT_EQ(addresses.socketUrl, "ws://10.0.0.6:9001/websocket");
}

struct SwitchCase {
    const char* name;
    NetworkEnvironment current;
    bool pressConfirm;
    const char* confirmLabel;
    const char* cancelLabel;
    // Expected after the press; none: nothing stored, no exit.
    std::optional<bool> storedInternal;
    int exitDelayMs;
};

class SwitchDialog : public NetworkEnvironmentTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchDialog, StoresTheChoiceThenEndsTheProcess) {
    const SwitchCase& c = GetParam();
    qd::test::FakeClock clock;
    std::optional<int> exitCode;
    const NetworkSwitch networkSwitch(helper, clock, [&exitCode](int code) { exitCode = code; });
    Config::isInternal = c.current != NetworkEnvironment::External;
    Config::isInternalDemo = c.current == NetworkEnvironment::InternalDemo;
    const int writesBefore = preferences.writeCount();

    const NetworkSwitchPrompt prompt = NetworkSwitchPrompt::forEnvironment(c.current);
    EXPECT_EQ(prompt.title, QStringLiteral("提示"));
    EXPECT_EQ(prompt.message, QStringLiteral("选择版本，确保网络正常，切换后应用需重新启动！"));
    EXPECT_EQ(prompt.confirm.label, QString::fromUtf8(c.confirmLabel));
    EXPECT_EQ(prompt.cancel.label, QString::fromUtf8(c.cancelLabel));

    auto task = networkSwitch.press(c.pressConfirm ? prompt.confirm : prompt.cancel);
    if (!c.storedInternal) {
        qd::test::runTask(std::move(task));
        EXPECT_EQ(preferences.writeCount(), writesBefore) << "nothing stored";
        EXPECT_FALSE(exitCode);
        return;
    }
    EXPECT_EQ(Config::isInternal, *c.storedInternal);
    EXPECT_FALSE(Config::isInternalDemo);
    EXPECT_EQ(preferences.value("is_internal"), QVariant(*c.storedInternal));
    EXPECT_EQ(preferences.value("is_internal_demo"), QVariant(false));
    if (c.exitDelayMs > 0) {
        clock.advance(c.exitDelayMs - 1);
        EXPECT_FALSE(exitCode) << "the process waits before it ends";
        clock.advance(1);
    }
    qd::test::runTask(std::move(task));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Endpoints::baseUrl, saved.base) << "nothing is refreshed in this process";
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchDialog,
                         ::testing::Values(SwitchCase{"ExternalConfirmed", NetworkEnvironment::External, true,
                                                      "院内使用", "取消", true, 100},
                                           SwitchCase{"ExternalCancelled", NetworkEnvironment::External,
                                                      false, "院内使用", "取消", std::nullopt, 0},
                                           SwitchCase{"DemoToExternal", NetworkEnvironment::InternalDemo,
                                                      true, "院外使用", "院内使用", false, 0},
                                           SwitchCase{"DemoToInternal", NetworkEnvironment::InternalDemo,
                                                      false, "院外使用", "院内使用", true, 0},
                                           SwitchCase{"InternalToExternal", NetworkEnvironment::Internal,
                                                      true, "院外使用", "取消", false, 0},
                                           SwitchCase{"InternalCancelled", NetworkEnvironment::Internal,
                                                      false, "院外使用", "取消", std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkEnvironmentLabels, ByTheTwoFlags) {
    using qd::client::environmentOf;
    EXPECT_EQ(environmentOf(false, false), NetworkEnvironment::External);
    EXPECT_EQ(environmentOf(false, true), NetworkEnvironment::External);
    EXPECT_EQ(environmentOf(true, false), NetworkEnvironment::Internal);
    EXPECT_EQ(environmentOf(true, true), NetworkEnvironment::InternalDemo);
    EXPECT_EQ(qd::client::environmentLabel(NetworkEnvironment::External), QStringLiteral("外网"));
    EXPECT_EQ(qd::client::environmentLabel(NetworkEnvironment::Internal), QStringLiteral("内网"));
    EXPECT_EQ(qd::client::environmentLabel(NetworkEnvironment::InternalDemo), QStringLiteral("院内模拟"));
}

}  // namespace
