#include "client/app/app_main.h"

#include "client/app/after_first_frame.h"
#include "client/app/coach_app.h"
#include "client/app/dialog_presenter.h"
#include "client/app/first_frame_probe.h"
#include "client/app/global.h"
#include "client/app/guarded_application.h"
#include "client/app/harness_wiring.h"
#include "client/app/main_window.h"
#include "client/app/navigator.h"
#include "client/app/provider_wiring.h"
#include "client/app/service_locator.h"
#include "client/network/network_refresh.h"
#include "client/shell/app_shell.h"
#include "framework/audio/audio_play_queue.h"
#include "framework/config/config.h"
#include "framework/config/deployment_settings.h"
#include "framework/core/clock.h"
#include "framework/core/event_bus.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/local/local_database.h"
#include "framework/data/network/http_transfer.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/storage/box_store.h"
#include "framework/stores/theme_store.h"
#include "plat/plugin_registry.h"
#include "plat/services/audio.h"
#include "plat/services/connectivity.h"
#include "plat/services/url_launcher.h"
#include "plat/services/window_manager.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/debug/debug_info_dialog.h"
#include "tessary/widgets/resource/file_preview_single.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace qd::client {

namespace {

using framework::Config;

const QString kBoxFolder = QStringLiteral("user_data_hive_v1");

bool& startedFlag() {
    static bool started = false;
    return started;
}

void showWindow(plat::WindowManager& windowManager, MainWindow* window) {
    windowManager.attach(window);
    windowManager.applyOptions(plat::WindowOptions{});
    FirstFrameProbe::installIfRequested(window, [&windowManager] { windowManager.destroy(); });
    windowManager.show();
    windowManager.focus();
}

QCoro::Task<> openBoxStore() {
    const QString directory = QDir(co_await framework::getDirectory()).filePath(kBoxFolder);
    framework::Locator::instance().registerSingleton(std::make_shared<framework::BoxStore>(directory));
}

// The process's play queue over the platform's player; without a sound output it plays nothing.
void installAudioPlayQueue(const plat::PluginRegistry& platform) {
    std::unique_ptr<plat::AudioPlayback> playback;
    const auto player = platform.find<plat::AudioPlayer>();
    if (player && player->isAvailable()) {
        playback = player->createPlayback();
    }
    framework::AudioPlayQueue::setShared(
        std::make_unique<framework::AudioPlayQueue>(std::move(playback), framework::EventBus::instance()));
    framework::AudioPlayQueue::shared().initialize();
}

QCoro::Task<> startUp(plat::PluginRegistry* platform, QPointer<MainWindow> window, AppStartOptions options) {
    framework::Clock& clock = options.clock != nullptr ? *options.clock : framework::Clock::system();
    // Work that only has to follow the first frame waits for this window's.
    AfterFirstFrame::watch(window);
    const framework::DeploymentSettings deployment = framework::DeploymentSettings::load();
    Config::applyDeployment(deployment);

    co_await ServiceLocator::bootstrap(*platform, clock);

    auto& locator = framework::Locator::instance();
    // The stored theme goes on before the window is shown and its first page built: a style sheet
    // set later re-styles every widget there is (the application object applies it again and finds
    // nothing to change).
    if (locator.isReady<framework::ThemeStore>()) {
        CoachApp::applyThemeOf(*locator.get<framework::ThemeStore>());
    }
    const auto preferences = locator.get<framework::SharedPreferenceHelper>();
    preferences->setInternalDefault(true);

    Config::showNetwork = true;
    Config::appId = 101;
    Config::showMerchants = true;
    Config::productLine = 1;
    Config::homeRoute = QStringLiteral("/dashboard");

    Config::isInternal = co_await preferences->isInternal();
    Config::isInternalDemo = co_await preferences->isInternalDemo();

    setNetworkRefreshContext(NetworkRefreshContext{deployment, {}, &reloadProvidersInBackground});
    refreshNetwork();

    auto& windowManager = platform->service<plat::WindowManager>();
    if (!window) {
        throw framework::Error(QStringLiteral("The main window closed during the start-up"));
    }
    showWindow(windowManager, window);

    co_await openBoxStore();
    if (!window) {
        throw framework::Error(QStringLiteral("The main window closed during the start-up"));
    }

    Global::Environment environment;
    environment.clock = &clock;
    environment.dialogs = options.dialogs ? options.dialogs : std::make_shared<KitDialogPresenter>(window);
    environment.navigator = options.navigator ? options.navigator : std::make_shared<LocationRecorder>();
    environment.connectivity = platform->find<plat::Connectivity>().get();
    environment.urlLauncher = platform->find<plat::UrlLauncher>().get();
    // Remote attachments of chat messages open in the browser through the same launcher.
    tessary::chatViewServices().urlLauncher = environment.urlLauncher;
    // File cards open the file preview page; the chat pane's "调试信息" opens the inspector.
    tessary::installFilePreview();
    tessary::installDebugInspector();
    const bool ownNavigator = !options.navigator;
    Global::setEnvironment(std::move(environment));
    if (ownNavigator) {
        // The route tree and the sidebar shell take over Global's navigation.
        AppShell::install(window, clock)->start();
    }

    // Opening the sound output can take longer than the whole first frame (the media back end and
    // the sound server are probed), and nothing plays before the user acts.
    AfterFirstFrame::whenPainted(window, [platform] { installAudioPlayQueue(*platform); });
    // So is the system's network back end: the link state is read once the window is up.
    if (plat::Connectivity* connectivity = Global::environment().connectivity) {
        AfterFirstFrame::whenPainted(window, [connectivity] { connectivity->startWatching(); });
    }
    auto* root = new CoachApp(windowManager, clock, window);
    root->initState();

    startedFlag() = true;
    if (options.onStarted) {
        options.onStarted();
    }
}

// A start-up that fails before the window was shown still shows it (empty), as the host's own window
// would be: the user sees that the program runs and can close it, instead of a process with no window
// that never ends.
QCoro::Task<> guardedStartUp(plat::PluginRegistry* platform, QPointer<MainWindow> window,
                             AppStartOptions options) {
    std::exception_ptr failure;
    try {
        co_await startUp(platform, window, std::move(options));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    if (window && !window->isVisible()) {
        showWindow(platform->service<plat::WindowManager>(), window);
    }
    std::rethrow_exception(failure);
}

}  // namespace

MainWindow* appMain(plat::PluginRegistry& platform, AppStartOptions options) {
    installTerminateLogging();
    startedFlag() = false;
    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quillondesk"));
    static bool shutDownConnected = false;
    if (qApp != nullptr && !shutDownConnected) {
        shutDownConnected = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &shutDownApp);
    }
    framework::detachTask(guardedStartUp(&platform, window, std::move(options)),
                          QStringLiteral("during the start-up"));
    return window;
}

bool isAppStarted() {
    return startedFlag();
}

void shutDownApp() {
    // Requests still under way end now, as cancelled, while the services their waiters go back to
    // are all still there.
    framework::HttpTransfer::abortUnfinished();
    AfterFirstFrame::cancelRunWork();
    // A harness sync waiting on a worker resumes later: it must find itself stopped, not call a
    // backend whose session services are gone.
    tearDownHarness(framework::Locator::instance());
    Global::reset();
    ServiceLocator::resetAccountState();
    framework::Locator::instance().reset();
    framework::AudioPlayQueue::setShared(nullptr);
    startedFlag() = false;
}

}  // namespace qd::client
