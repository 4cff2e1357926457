#pragma once

#include "framework/core/clock.h"
#include "framework/core/observable.h"

#include <QObject>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace qd::framework {
class EmbeddingProvider;
class LanguageStore;
class ThemeStore;
class LocalAudioProvider;
class LocalBiosignalProvider;
class LocalChatHistoryProvider;
class LocalCheckHistoryProvider;
class LocalResProvider;
}  // namespace qd::framework
namespace qd::plat {
class WindowManager;
}

namespace qd::client {

// The root of the view tree, alive for the whole process: it opens the local databases (and never
// closes them), subscribes the application-wide events, follows edition changes and the
// application's lifecycle, installs the theme the theme store asks for, and asks "确定退出吗？" before the window closes.
class CoachApp : public QObject {
    Q_OBJECT

public:
    static constexpr int kRefreshLanguageDelayMs = 1000;

    // Installs the light or dark theme the store holds.
    static void applyThemeOf(const framework::ThemeStore& store);

    // Takes its stores and providers from the locator.
    CoachApp(plat::WindowManager& windowManager, framework::Clock& clock, QObject* parent = nullptr);
    ~CoachApp() override;

    // Starts opening the databases, subscribes the events and intercepts the window's close button.
    void initState();
    // Applies the edition to the configuration (the language type) and reports the locale.
    void build();
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    // The close button: asks first; "确定" closes an open websocket and destroys the window.
    void onWindowClose();
    QCoro::Task<bool> showExitConfirm();
    void dispose();

private:
    void onChangeLanguage(const QVariant& code);
    void openDatabases();
    // Installs the light or dark theme the theme store asks for.
    void applyThemeMode();

    plat::WindowManager& windowManager_;
    framework::Clock& clock_;
    std::shared_ptr<framework::LanguageStore> languageStore_;
    std::shared_ptr<framework::ThemeStore> themeStore_;
    framework::Subscription themeSubscription_;
    std::shared_ptr<framework::EmbeddingProvider> embeddingProvider_;
    std::shared_ptr<framework::LocalAudioProvider> audioProvider_;
    std::shared_ptr<framework::LocalResProvider> resProvider_;
    std::shared_ptr<framework::LocalChatHistoryProvider> chatHistoryProvider_;
    std::shared_ptr<framework::LocalCheckHistoryProvider> checkHistoryProvider_;
    std::shared_ptr<framework::LocalBiosignalProvider> biosignalProvider_;
    std::vector<framework::TimerHandle> languageTimers_;
    QMetaObject::Connection lifecycleConnection_;
    QMetaObject::Connection closeConnection_;
};

}  // namespace qd::client
