#include "client/app/coach_app.h"

#include "client/app/after_first_frame.h"
#include "client/app/data_layer_wiring.h"
#include "client/app/global.h"
#include "client/logging.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/local/embedding_provider.h"
#include "framework/data/local/local_audio_provider.h"
#include "framework/data/local/local_biosignal_provider.h"
#include "framework/data/local/local_chat_history_provider.h"
#include "framework/data/local/local_check_history_provider.h"
#include "framework/data/local/local_res_provider.h"
#include "framework/data/network/network_module.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "framework/stores/theme_store.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "plat/services/window_manager.h"

#include <QGuiApplication>
#include <QPointer>

namespace qd::client {

namespace {

using framework::Locator;

template <class T>
std::shared_ptr<T> located() {
    return Locator::instance().get<T>();
}

QCoro::Task<> openCheckHistory(std::shared_ptr<framework::LocalCheckHistoryProvider> provider) {
    const QString path = co_await provider->open();
    qCDebug(lcClient).noquote() << "--------check_history_v1.db path: " + path + "--------";
}

void closeSocketAndWindow(plat::WindowManager& windowManager) {
    auto& locator = Locator::instance();
    if (locator.isReady<framework::NetworkModule>()) {
        const auto network = locator.get<framework::NetworkModule>();
        if (network->isOpened()) {
            network->close();
        }
    }
    windowManager.destroy();
}

}  // namespace

CoachApp::CoachApp(plat::WindowManager& windowManager, framework::Clock& clock, QObject* parent)
    : QObject(parent),
      windowManager_(windowManager),
      clock_(clock),
      languageStore_(located<framework::LanguageStore>()),
      embeddingProvider_(located<framework::EmbeddingProvider>()),
      audioProvider_(located<framework::LocalAudioProvider>()),
      resProvider_(located<framework::LocalResProvider>()),
      chatHistoryProvider_(located<framework::LocalChatHistoryProvider>()),
      checkHistoryProvider_(located<framework::LocalCheckHistoryProvider>()),
      biosignalProvider_(located<framework::LocalBiosignalProvider>()) {}

CoachApp::~CoachApp() {
    dispose();
}

void CoachApp::initState() {
    lifecycleConnection_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                   &CoachApp::didChangeAppLifecycleState);
    closeConnection_ =
        connect(&windowManager_, &plat::WindowManager::closeRequested, this, &CoachApp::onWindowClose);
    // Six database files are opened or made: none is needed for the first page, so the file work
    // waits for the first frame.
    AfterFirstFrame::whenPainted(this, [this] { openDatabases(); });
    Global::initEvent();
    framework::Application::on(QStringLiteral("changeLanguage"),
                               framework::EventListener(this, &CoachApp::onChangeLanguage),
                               framework::SubscribeOptions{true});
    windowManager_.setPreventClose(true);
    auto& locator = Locator::instance();
    if (locator.isReady<framework::ThemeStore>()) {
        themeStore_ = locator.get<framework::ThemeStore>();
        applyThemeMode();
        themeSubscription_ = framework::observe(themeStore_->darkMode(), this, [this] { applyThemeMode(); });
    }
    build();
}

void CoachApp::applyThemeOf(const framework::ThemeStore& store) {
    const bool dark = store.darkMode().get();
    framework::applyTheme(framework::theme(dark ? framework::Brightness::Dark : framework::Brightness::Light));
}

void CoachApp::applyThemeMode() {
    applyThemeOf(*themeStore_);
}

void CoachApp::openDatabases() {
    // None is awaited: the first page does not wait for the databases, and a file that fails to
    // open is reported without touching the others.
    framework::detachTask(embeddingProvider_->open(), QStringLiteral("opening embedding.db"));
    framework::detachTask(audioProvider_->open(), QStringLiteral("opening audio.db"));
    framework::detachTask(resProvider_->open(), QStringLiteral("opening res_v1.db"));
    framework::detachTask(chatHistoryProvider_->open(), QStringLiteral("opening chat_history_v1.db"));
    framework::detachTask(openCheckHistory(checkHistoryProvider_),
                          QStringLiteral("opening check_history_v1.db"));
    framework::detachTask(biosignalProvider_->open(), QStringLiteral("opening local_biosignal_v2.db"));
}

void CoachApp::build() {
    const QString locale = languageStore_->locale().get();
    const QString code = languageStore_->code().get();
    qCDebug(lcClient).noquote() << "Current language: " + locale + ", code: " + code + ", country: " + code;
    framework::Config::languageType = framework::LanguageType::toType(code);
}

void CoachApp::onChangeLanguage(const QVariant& code) {
    build();
    // The project list belongs to the edition.
    reloadProjectsAndGroups();
    auto& locator = Locator::instance();
    if (locator.isReady<framework::AuthStore>()) {
        framework::detachTask(locator.get<framework::AuthStore>()->queryMyPermission(true),
                              QStringLiteral("the permission query after an edition change"));
    }
    std::erase_if(languageTimers_, [](const framework::TimerHandle& timer) { return !timer.isActive(); });
    languageTimers_.push_back(clock_.callAfter(kRefreshLanguageDelayMs, this, [code] {
        framework::Application::emitEvent(QStringLiteral("refreshLanguage"), code);
    }));
}

void CoachApp::didChangeAppLifecycleState(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        qCDebug(lcClient) << "App is in the foreground";
        framework::Application::emitEvent(QStringLiteral("checkConnection"));
    } else if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        qCDebug(lcClient) << "App is in the background";
    }
}

void CoachApp::onWindowClose() {
    framework::detachTask(showExitConfirm(), QStringLiteral("the exit confirmation"));
}

QCoro::Task<bool> CoachApp::showExitConfirm() {
    plat::WindowManager* windowManager = &windowManager_;
    return Global::showConfirm(QStringLiteral("确定退出吗？"),
                               [windowManager] { closeSocketAndWindow(*windowManager); });
}

void CoachApp::dispose() {
    disconnect(lifecycleConnection_);
    disconnect(closeConnection_);
}

}  // namespace qd::client
