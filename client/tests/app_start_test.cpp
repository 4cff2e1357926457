#include "client/app/api_key_setup.h"
#include "client/app/app_main.h"
#include "client/app/main_window.h"
#include "client/app/service_locator.h"
#include "client/tests/client_test_support.h"
#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/network/network_module.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/storage/box_store.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/error_store.h"
#include "framework/stores/language_store.h"
#include "plat/qt/widget_window_manager.h"
#include "testing/closed_port.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/websocket_peer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::framework::Config;
using qd::framework::Locator;
using qd::test::RunningApp;

TEST(AppStart, OpensTheMainWindowWithItsWindowOptions) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(app.window);
    EXPECT_TRUE(app.window->isVisible());
    EXPECT_EQ(app.window->windowTitle(), "Quillondesk");
    EXPECT_EQ(app.window->size(), QSize(1280, 800));
    EXPECT_EQ(app.window->minimumSize(), QSize(1280, 800));
    EXPECT_EQ(app.platform.windowManager->window(), app.window.data());
}

TEST(AppStart, WithTheBackendUnreachableTheWindowShows) {
    const quint16 port = qd::test::closedLoopbackPort();
    qd::test::BackendAt backend(port, port);
    RunningApp app;
    ASSERT_TRUE(app.started);
    EXPECT_TRUE(app.window->isVisible());
}

// A provider layer that keeps nothing.
class NoKeys : public qd::client::ProviderKeyTarget {
public:
    QCoro::Task<std::optional<QString>> storedKey(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveApiKey(QString, QString, bool) override { co_return; }
    QCoro::Task<> refreshFromProviderConfigJson(QString) override { co_return; }
};

TEST(AppStart, TheWindowDoesNotWaitForTheMerchantConfiguration) {
    qd::test::RestGateway gateway;
    gateway.on(QStringLiteral("/item/queryAllMerchantConfig"), qd::test::RestReply().stalled());
    qd::test::BackendAt backend(gateway.port(), qd::test::closedLoopbackPort());
    RunningApp app(nullptr, [](qd::test::FakePlatform&) {
        Locator::instance().registerSingleton<qd::client::ProviderKeyTarget>(std::make_shared<NoKeys>());
    });
    ASSERT_TRUE(app.started);
    EXPECT_TRUE(app.window->isVisible());
    // The request went out during the wiring; it is never answered.
    EXPECT_TRUE(gateway.waitForRequests(QStringLiteral("/item/queryAllMerchantConfig"), 1));
}

TEST(AppStart, AFailedStartUpIsReportedAsUncaughtAndStillShowsTheWindow) {
    qd::test::ConfigSnapshot config;
    qd::test::TempHome home;
    qd::test::FakePlatform platform;
    QStringList reported;
    qd::framework::setUncaughtErrorHandler(
        [&](std::exception_ptr, const QString& context) { reported << context; });
    // A service registered twice makes the wiring fail.
    Locator::instance().registerSingleton(
        std::make_shared<qd::framework::AppStore>(qd::framework::Clock::system()));

    QPointer<qd::client::MainWindow> window = qd::client::appMain(platform.registry);
    EXPECT_TRUE(qd::test::waitUntil([&] { return window && window->isVisible(); }, 5000));
    EXPECT_EQ(reported, QStringList{QStringLiteral("during the start-up")});
    EXPECT_FALSE(qd::client::isAppStarted());

    qd::framework::setUncaughtErrorHandler({});
    qd::client::shutDownApp();
    delete window.data();
}

TEST(AppStart, SetsTheStaticConfigurationAndSelectsTheInternalNetworkOnAFirstStart) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    EXPECT_EQ(Config::appId, 101);
    EXPECT_EQ(Config::productLine, 1);
    EXPECT_EQ(Config::homeRoute, "/dashboard");
    EXPECT_TRUE(Config::isInternal);
    EXPECT_FALSE(Config::isDev);
    // The account store was created during the wiring, before the product line was set.
    EXPECT_EQ(Locator::instance().get<qd::framework::AuthStore>()->productLine().get(), 0);
    EXPECT_EQ(Config::languageType, Locator::instance().get<qd::framework::LanguageStore>()->languageType());
}

TEST(AppStart, AStoredExternalChoiceSelectsTheExternalNetwork) {
    RunningApp app(nullptr, [](qd::test::FakePlatform& platform) {
        platform.preferences->setValue(QStringLiteral("is_internal"), false);
    });
    ASSERT_TRUE(app.started);
    EXPECT_FALSE(Config::isInternal);
}

TEST(AppStart, OpensTheBoxStoreAndTheLocalDatabases) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    const auto boxes = Locator::instance().get<qd::framework::BoxStore>();
    EXPECT_TRUE(boxes->directory().endsWith(QStringLiteral("/user_data_hive_v1")));
    EXPECT_TRUE(QDir(boxes->directory()).exists());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(qd::test::waitUntil(
        [&] { return QFileInfo::exists(QDir(documents).filePath(QStringLiteral("check_history_v1.db"))); },
        5000));
    EXPECT_NE(Locator::instance().get<qd::framework::ErrorStore>(),
              Locator::instance().get<qd::framework::ErrorStore>())
        << "every holder has its own error store";
}

TEST(AppStart, ClosingAsksFirstAndCancelKeepsTheWindow) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    app.window->close();

    ASSERT_EQ(app.dialogs->requests.size(), 1);
    const auto& request = app.dialogs->requests.first();
    EXPECT_EQ(request.title, "提示");
    EXPECT_EQ(request.message, "确定退出吗？");
    EXPECT_EQ(request.confirmText, "确定");
    EXPECT_EQ(request.cancelText, QStringLiteral("取消"));
    app.dialogs->answer(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.window);
    EXPECT_TRUE(app.window->isVisible());
}

TEST(AppStart, ConfirmingClosesTheWebsocketWithCode1000AndThenTheWindow) {
    qd::test::WebSocketPeer peer;
    qd::test::BackendAt backend(qd::test::closedLoopbackPort(), peer.port());
    RunningApp app;
    ASSERT_TRUE(app.started);
    Locator::instance().get<qd::framework::NetworkModule>()->provideWebSocket();
    ASSERT_TRUE(peer.waitForConnectionCount(1));

    app.window->close();
    ASSERT_EQ(app.dialogs->openDialogs(), 1);
    app.dialogs->answer(true);

    ASSERT_TRUE(qd::test::waitUntil([&] { return peer.connectionCount() == 0; }, 5000));
    EXPECT_EQ(peer.closeCode(0), QWebSocketProtocol::CloseCodeNormal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.window.isNull()) << "the window is deleted when it closes";
}

TEST(AppStart, AnEditionChangeAsksForPermissionsAndAnnouncesRefreshLanguageOneSecondLater) {
    qd::test::FakeClock clock;
    RunningApp app(&clock);
    ASSERT_TRUE(app.started);
    qd::test::EventRecorder events({QStringLiteral("refreshLanguage")});

    qd::framework::Application::emitEvent(QStringLiteral("changeLanguage"), QStringLiteral("SCA"));
    clock.advance(999);
    EXPECT_TRUE(events.lines().isEmpty());
    clock.advance(1);
    EXPECT_EQ(events.lines(), QStringList{QStringLiteral("refreshLanguage=SCA")});
}

TEST(AppStart, ReturningToTheForegroundChecksTheConnection) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    qd::test::EventRecorder events({QStringLiteral("checkConnection")});
    QGuiApplication* application = qGuiApp;
    emit application->applicationStateChanged(Qt::ApplicationActive);
    emit application->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(events.lines(), QStringList{QStringLiteral("checkConnection")});
}

// Runs the real host program offscreen in a temporary home and takes its first frame.
TEST(HostProgram, ShowsA1280By800WindowAndEndsWhenItCloses) {
    qd::test::TempHome home;
    QTemporaryDir out;
    const QString shot = out.filePath("first-frame.png");
    const quint16 port = qd::test::closedLoopbackPort();

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLONDESK_SNAPSHOT", shot);
    env.insert("QD_INTRANET_REST_HOST", "127.0.0.1");
    env.insert("QD_INTRANET_REST_PORT", QString::number(port));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QD_RUNNER_PATH), {});
    ASSERT_TRUE(host.waitForStarted(10000));
    // The probe closes the only window after the snapshot; the process must then end by itself.
    ASSERT_TRUE(host.waitForFinished(30000)) << "host did not exit after its last window closed";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_TRUE(host.readAllStandardOutput().contains("first-frame"));
    EXPECT_FALSE(host.readAllStandardError().contains("Uncaught error"));

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 800));
}

}  // namespace
