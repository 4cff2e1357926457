#include "client/app/global.h"
#include "client/app/navigator.h"
#include "client/app/service_locator.h"
#include "client/tests/client_test_support.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/data/api/app_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/network_module.h"
#include "framework/router/router.h"
#include "framework/storage/box_store.h"
#include "framework/stores/app_store.h"
#include "framework/tests/socket_test_support.h"
#include "testing/config_snapshot.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_platform_services.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"
#include "testing/websocket_peer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Application;
using framework::Config;
using framework::Json;
using framework::Locator;
using test::RestReply;
using test::waitUntil;

// Global on its own, with the services its handlers look up registered in the locator.
class GlobalTest : public ::testing::Test {
protected:
    GlobalTest() {
        Global::Environment environment;
        environment.clock = &clock;
        environment.dialogs = dialogs;
        environment.navigator = navigator;
        environment.connectivity = &connectivity;
        environment.urlLauncher = &launcher;
        environment.currentWearableId = [this] { return wearable; };
        Global::setEnvironment(environment);
        Global::initEvent();
        Locator::instance().registerSingleton(appStore);
        Locator::instance().registerSingleton(network);
    }
    ~GlobalTest() override {
        // A dialog still open would leave its handler's coroutine waiting for an answer forever.
        EXPECT_EQ(dialogs->openDialogs(), 0) << "the test left a dialog unanswered";
        Global::reset();
        ServiceLocator::resetAccountState();
        Locator::instance().reset();
    }

    test::ConfigSnapshot config;
    test::TempHome home;  // the sign-in builds the account's agent folders under it
    test::FakeClock clock;
    std::shared_ptr<test::FakeDialogPresenter> dialogs = std::make_shared<test::FakeDialogPresenter>();
    std::shared_ptr<LocationRecorder> navigator = std::make_shared<LocationRecorder>();
    test::FakeConnectivity connectivity;
    test::FakeUrlLauncher launcher;
    std::optional<QString> wearable;
    std::shared_ptr<framework::AppStore> appStore = std::make_shared<framework::AppStore>(clock);
    test::WebSocketPeer peer;
    std::shared_ptr<framework::NetworkModule> network = std::make_shared<framework::NetworkModule>(
        framework::NetworkModuleOptions{&clock, [this] { return peer.url().toString(); }, {}, {}});
};

// --- Toasts --------------------------------------------------------------------------------------

TEST_F(GlobalTest, TheSameToastShowsAtMostOncePerThreeSeconds) {
    Application::toast(QStringLiteral("已保存"));
    clock.advance(2999);
    Application::toast(QStringLiteral("已保存"));
    EXPECT_EQ(dialogs->toasts, QStringList{QStringLiteral("已保存")});
    clock.advance(1);
    Application::toast(QStringLiteral("已保存"));
    EXPECT_EQ(dialogs->toasts.size(), 2);
}

TEST_F(GlobalTest, DifferentTextsDoNotHoldEachOtherBack) {
    Application::toast(QStringLiteral("甲"));
    clock.advance(500);
    Application::toast(QStringLiteral("乙"));
    EXPECT_EQ(dialogs->toasts, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST_F(GlobalTest, RememberedToastTimesOlderThanThreeSecondsAreDropped) {
    for (int i = 0; i < 100; ++i) {
        Global::showSnackBar(QStringLiteral("message %1").arg(i));
    }
    EXPECT_EQ(Global::rememberedToastCount(), 100);
    clock.advance(3000);
    Global::showSnackBar(QStringLiteral("later"));
    EXPECT_EQ(Global::rememberedToastCount(), 1);
}

struct NetworkErrorCase {
    const char* name;
    std::optional<QString> payload;
    QStringList toasts;
};

class NetworkErrors : public GlobalTest, public ::testing::WithParamInterface<NetworkErrorCase> {};

TEST_P(NetworkErrors, ToastAllButTheLoginFailures) {
    const auto& payload = GetParam().payload;
    Application::emitEvent(QStringLiteral("networkError"), payload ? QVariant(*payload) : QVariant());
    EXPECT_EQ(dialogs->toasts, GetParam().toasts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetworkErrors,
    ::testing::Values(NetworkErrorCase{"NoPayload", std::nullopt, {"服务异常"}},
                      NetworkErrorCase{"Text", QStringLiteral("连接超时"), {"连接超时"}},
                      NetworkErrorCase{"Expired", QStringLiteral("登录已过期，请重新登录"), {}},
                      NetworkErrorCase{"NotLoggedIn", QStringLiteral("暂未登录"), {}},
                      NetworkErrorCase{"AuthFailed", QStringLiteral("接口鉴权失败"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Navigation ----------------------------------------------------------------------------------

TEST_F(GlobalTest, RouterEventsNavigate) {
    Application::emitEvent(QStringLiteral("routerGo"), QStringLiteral("/dashboard"));
    Application::emitEvent(QStringLiteral("routerPush"), QStringLiteral("/profile"));
    EXPECT_EQ(navigator->paths(), (QStringList{"/dashboard", "/profile"}));
    EXPECT_EQ(navigator->history().last().kind, LocationRecorder::Entry::Kind::Push);
}

TEST_F(GlobalTest, APushOverTheBusKeepsItsExtraObject) {
    const QVariantMap extra{{QStringLiteral("id"), 7}};
    Application::emitEvent(QStringLiteral("routerPush"), QVariant::fromValue(framework::RouteRequest{
                                                             QStringLiteral("/subject/detail"), extra}));
    ASSERT_EQ(navigator->paths(), QStringList{"/subject/detail"});
    EXPECT_EQ(navigator->history().last().extra.toMap(), extra);
}

// --- Token expiry --------------------------------------------------------------------------------

TEST_F(GlobalTest, TokenExpiryIsHandledOnceUntilFiveSecondsAfterItFinished) {
    test::runTask(ServiceLocator::postLogin(QStringLiteral("42")));

    Application::emitEvent(QStringLiteral("tokenExpired"));
    clock.advance(1000);
    Application::emitEvent(QStringLiteral("tokenExpired"));

    EXPECT_EQ(dialogs->toasts, QStringList{QStringLiteral("登录已过期，请重新登录")});
    EXPECT_EQ(navigator->paths(), QStringList{QStringLiteral("/login")});
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    EXPECT_TRUE(Global::isTokenExpiredHandling());

    clock.advance(4000);
    EXPECT_FALSE(Global::isTokenExpiredHandling());
    clock.advance(1000);
    Application::emitEvent(QStringLiteral("tokenExpired"));
    EXPECT_EQ(navigator->paths(), (QStringList{"/login", "/login"}));
    EXPECT_EQ(dialogs->toasts.size(), 2);
}

TEST_F(GlobalTest, AuthenticationFailureTakesTheAccountDownAndGoesToLogin) {
    test::runTask(ServiceLocator::postLogin(QStringLiteral("42")));
    Application::emitEvent(QStringLiteral("onAuthFail"));
    EXPECT_FALSE(ServiceLocator::isAccountReady());
    EXPECT_EQ(navigator->location(), "/login");
}

// --- Upgrade -------------------------------------------------------------------------------------

struct UpgradeAddressCase {
    const char* name;
    const char* address;
    bool prompted;
};

class UpgradePrompt : public GlobalTest, public ::testing::WithParamInterface<UpgradeAddressCase> {};

TEST_P(UpgradePrompt, OpensOnlyWebAddresses) {
    const QString address = QString::fromLatin1(GetParam().address);
    dialogs->autoAnswer = true;
    Application::emitEvent(QStringLiteral("versionUpdate"), address);

    if (!GetParam().prompted) {
        EXPECT_TRUE(dialogs->requests.isEmpty());
        EXPECT_TRUE(launcher.launched().isEmpty());
        return;
    }
    ASSERT_EQ(dialogs->requests.size(), 1);
    EXPECT_EQ(dialogs->requests.first().message, "发现新版本，是否更新？");
    EXPECT_EQ(dialogs->requests.first().confirmText, "更新");
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched().isEmpty(); }, 2000));
    EXPECT_EQ(launcher.launched().first(), QUrl(address));
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradePrompt,
                         ::testing::Values(UpgradeAddressCase{"Https", "https://dl.example.org/app.pkg",
                                                              true},
                                           UpgradeAddressCase{"Http", "http://dl.example.org/app.pkg", true},
                                           UpgradeAddressCase{"File", "file:///tmp/app.pkg", false},
                                           UpgradeAddressCase{"Mailto", "mailto:ops@example.org", false},
                                           UpgradeAddressCase{"Script", "javascript:alert(1)", false},
                                           UpgradeAddressCase{"NoHost", "https:///app.pkg", false},
                                           UpgradeAddressCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlobalTest, CancellingTheUpgradeToastsAndOpensNothing) {
    dialogs->autoAnswer = false;
    Application::emitEvent(QStringLiteral("versionUpdate"), QStringLiteral("https://dl.example.org/app.pkg"));
    EXPECT_EQ(dialogs->toasts, QStringList{QStringLiteral("已取消更新")});
    EXPECT_TRUE(launcher.launched().isEmpty());
}

struct UpgradeReplyCase {
    const char* name;
    int updateStatus;
    int versionCode;
    const char* downloadUrl;
    bool offered;
    bool inReview;
};

class UpgradeCheck : public GlobalTest, public ::testing::WithParamInterface<UpgradeReplyCase> {
protected:
    test::RestGateway gateway;
};

TEST_P(UpgradeCheck, RunsAfterLoginSuccessAndOffersOnlyANewerBuildWithAnAddress) {
    const UpgradeReplyCase& c = GetParam();
    framework::Endpoints::baseUrl = gateway.baseUrl();
    Config::versionCode = 51;
    const auto http = framework::HttpClient::create(nullptr, nullptr);
    Locator::instance().registerSingleton(
        std::make_shared<framework::AppApi>(std::make_shared<framework::DioClient>(http)));
    gateway.on(QStringLiteral("/item/checkUpgrade"),
               RestReply::envelope(200, Json{{"code", 0},
                                             {"msg", "ok"},
                                             {"updateStatus", c.updateStatus},
                                             {"versionCode", c.versionCode},
                                             {"versionName", "1.0"},
                                             {"modifyContent", ""},
                                             {"uploadTime", ""},
                                             {"size", 1},
                                             {"md5", ""},
                                             {"downloadUrl", c.downloadUrl}}));
    test::EventRecorder events({QStringLiteral("versionUpdate")});

    Application::emitEvent(QStringLiteral("loginSuccess"));
    ASSERT_TRUE(
        waitUntil([&] { return appStore->logs().get().contains(QStringLiteral("检查更新: 1.0(")); }, 5000));

    EXPECT_EQ(events.count(QStringLiteral("versionUpdate")), c.offered ? 1 : 0);
    EXPECT_EQ(Config::inReview, c.inReview);
    EXPECT_TRUE(appStore->logs().get().contains(QStringLiteral("检查更新: 1.0(%1) ok").arg(c.versionCode)));
    EXPECT_EQ(dialogs->openDialogs(), c.offered ? 1 : 0);
    if (c.offered) {
        // The offer is declined here, so its prompt does not outlive the test.
        dialogs->answer(false);
        EXPECT_TRUE(waitUntil([&] { return dialogs->toasts.contains(QStringLiteral("已取消更新")); }, 5000));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeCheck,
    ::testing::Values(UpgradeReplyCase{"Newer", 0, 52, "https://dl.example.org/a.pkg", true, false},
                      UpgradeReplyCase{"NewerWithoutAddress", 0, 52, "", false, false},
                      UpgradeReplyCase{"ThisBuildUnderReview", 1, 51, "https://dl.example.org/a.pkg", false,
                                       true},
                      UpgradeReplyCase{"Older", 1, 50, "https://dl.example.org/a.pkg", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Websocket -----------------------------------------------------------------------------------

TEST_F(GlobalTest, CrowdedDialogsDoNotStack) {
    ASSERT_TRUE(network->isClosed());
    for (int i = 0; i < 3; ++i) {
        Application::emitEvent(QStringLiteral("onCrowded"));
    }
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("异地登录，重新连接？")});
    EXPECT_EQ(Global::dialogWaitings().size(), 1);
    EXPECT_TRUE(Global::isDialogShowing());

    dialogs->answer(false);
    EXPECT_TRUE(waitUntil([] { return Global::dialogWaitings().isEmpty(); }, 5000));
    EXPECT_FALSE(Global::isDialogShowing());

    Application::emitEvent(QStringLiteral("onCrowded"));
    EXPECT_EQ(dialogs->requests.size(), 2);
    dialogs->answer(false);
    EXPECT_TRUE(waitUntil([] { return Global::dialogWaitings().isEmpty(); }, 5000));
}

TEST_F(GlobalTest, AfterALoginElsewhereOnlyTheUsersConfirmationReconnects) {
    network->provideWebSocket();
    ASSERT_TRUE(peer.waitForConnectionCount(1));
    peer.sendBinary(test::socket::incoming(1, 161));
    ASSERT_TRUE(waitUntil([&] { return network->isCrowded(); }, 5000));
    ASSERT_EQ(dialogs->openDialogs(), 1);

    // A plain reconnect request leaves a connection taken over elsewhere alone.
    Application::emitEvent(QStringLiteral("reconnected"));
    clock.advance(framework::NetworkModule::kReconnectDelayMs);
    EXPECT_EQ(peer.totalConnections(), 1);

    dialogs->answer(true);
    // The reconnection waits 500 ms on the clock once the answer has been taken.
    EXPECT_TRUE(waitUntil(
        [&] {
            clock.advance(100);
            return peer.totalConnections() == 2;
        },
        5000));
    EXPECT_TRUE(waitUntil([] { return !Global::isDialogShowing(); }, 5000));
    EXPECT_TRUE(Global::dialogWaitings().isEmpty());
}

TEST_F(GlobalTest, CrowdedAfterTheConnectionIsBackShowsNoDialog) {
    network->provideWebSocket();
    ASSERT_TRUE(waitUntil([&] { return !network->isClosed(); }, 5000));
    Application::emitEvent(QStringLiteral("onCrowded"));
    EXPECT_TRUE(dialogs->requests.isEmpty());
    EXPECT_TRUE(Global::dialogWaitings().isEmpty());
}

TEST_F(GlobalTest, ConnectionChecksOnAnOpenSocketDoNothingButAReconnectRequestSaysConnected) {
    network->provideWebSocket();
    ASSERT_TRUE(waitUntil([&] { return !network->isClosed(); }, 5000));
    Application::emitEvent(QStringLiteral("checkConnection"));
    EXPECT_TRUE(dialogs->toasts.isEmpty());
    Application::emitEvent(QStringLiteral("reconnected"));
    EXPECT_EQ(dialogs->toasts, QStringList{QStringLiteral("服务已连接")});
}

// --- Platform reports ----------------------------------------------------------------------------

TEST_F(GlobalTest, ConnectivityChangesSetTheNetworkFlag) {
    connectivity.setKinds({plat::ConnectivityKind::None});
    EXPECT_FALSE(appStore->networkEnabled().get());
    EXPECT_EQ(Config::connectivityResult, QList<plat::ConnectivityKind>{plat::ConnectivityKind::None});
    connectivity.setKinds({plat::ConnectivityKind::None, plat::ConnectivityKind::Wifi});
    EXPECT_TRUE(appStore->networkEnabled().get()) << "the last result decides";
}

TEST_F(GlobalTest, WearableSyncEndStoresTheSyncTimeOfTheCurrentDevice) {
    QTemporaryDir dir;
    const auto boxes = std::make_shared<framework::BoxStore>(dir.path());
    Locator::instance().registerSingleton(boxes);

    Application::emitEvent(QStringLiteral("bleSyncCompleteEnd"));
    EXPECT_FALSE(boxes->isBoxOpen(QStringLiteral("user_device_sync_time.hive")));

    wearable = QStringLiteral("AA:BB");
    Application::emitEvent(QStringLiteral("bleSyncCompleteEnd"));
    EXPECT_EQ(boxes->openBox(QStringLiteral("user_device_sync_time.hive")).get(QStringLiteral("AA:BB")),
              Json(clock.nowMs()));
}

}  // namespace
}  // namespace qd::client
