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
#include "framework/stores/theme_store.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "plat/qt/widget_window_manager.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/stores/provider_store.h"
#include "testing/closed_port.h"
#include "testing/event_recorder.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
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

// The key step stores the built-in keys through the provider layer the wiring registered, and the
// environment's reload of the catalogue attaches them again (external network: the full catalogue).
TEST(AppStart, TheBuiltInKeysReachTheProviderStore) {
    const quint16 port = qd::test::closedLoopbackPort();
    qd::test::BackendAt backend(port, port);
    const QByteArray previous = qgetenv("QD_ALIYUN_API_KEY");
    qputenv("QD_ALIYUN_API_KEY", "sk-test-built-in");
    {
        RunningApp app(nullptr, [](qd::test::FakePlatform& platform) {
            platform.preferences->setValue(QStringLiteral("is_internal"), false);
        });
        ASSERT_TRUE(app.started);
        const auto store = Locator::instance().get<qd::tessary::ProviderStore>();
        EXPECT_TRUE(qd::test::waitUntil([&] { return store->hasAPIKey(QStringLiteral("aliyun")); }, 5000));
        EXPECT_EQ(app.platform.secureStore->entries().value(QStringLiteral("provider_api_key_aliyun")),
                  "sk-test-built-in");
        EXPECT_TRUE(Locator::instance().isReady<qd::tessary::ProviderManager>());
    }
    if (previous.isNull()) {
        qunsetenv("QD_ALIYUN_API_KEY");
    } else {
        qputenv("QD_ALIYUN_API_KEY", previous);
    }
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

TEST(AppStart, InstallsTheThemeTheThemeStoreAsksFor) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    EXPECT_EQ(qd::framework::currentTheme().brightness, qd::framework::Brightness::Light);
    const auto themes = Locator::instance().get<qd::framework::ThemeStore>();
    EXPECT_TRUE(qd::test::runTask(themes->setDarkMode(true)));
    EXPECT_EQ(qd::framework::currentTheme().brightness, qd::framework::Brightness::Dark);
    EXPECT_TRUE(qd::test::runTask(themes->setDarkMode(false)));
    EXPECT_EQ(qd::framework::currentTheme().brightness, qd::framework::Brightness::Light);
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

// The libraries only some screens need come from modules loaded with their first use; the first
// screen loads none of them. The loader lists every library it loads, at start or later.
TEST(HostProgram, StartsWithoutTheLibrariesOnlySomeScreensNeed) {
    qd::test::TempHome home;
    QTemporaryDir out;
    const quint16 port = qd::test::closedLoopbackPort();
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLONDESK_SNAPSHOT", out.filePath("first-frame.png"));
    env.insert("QD_INTRANET_REST_HOST", "127.0.0.1");
    env.insert("QD_INTRANET_REST_PORT", QString::number(port));
    env.insert("LD_DEBUG", "files");
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QD_RUNNER_PATH), {});
    ASSERT_TRUE(host.waitForStarted(10000));
    ASSERT_TRUE(host.waitForFinished(30000));
    const QByteArray loaded = host.readAllStandardError();
    ASSERT_TRUE(loaded.contains("file=libQt6Widgets.so")) << "the loader's list is missing";
    for (const char* library : {"libQt6Charts.so", "libQt6PrintSupport.so", "libqscintilla2_qt6.so", "libzip.so",
                                "libcrypto.so", "libQt6Multimedia.so", "libpoppler", "libgvc.so"}) {
        EXPECT_FALSE(loaded.contains(QByteArray("file=") + library)) << library;
    }
}

}  // namespace
