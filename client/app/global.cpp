#include "client/app/global.h"

#include "client/app/data_layer_wiring.h"
#include "client/app/navigator.h"
#include "client/app/service_locator.h"
#include "client/logging.h"
#include "client/network/network_refresh.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/app_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/router/router.h"
#include "framework/storage/box_store.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "plat/services/connectivity.h"
#include "plat/services/url_launcher.h"

#include <QGuiApplication>
#include <QHash>
#include <QInputMethod>
#include <QUrl>

#include <array>

namespace qd::client {

namespace {

using framework::Application;
using framework::Config;
using framework::EventListener;
using framework::Locator;

const QString kCrowdedMessage = QStringLiteral("异地登录，重新连接？");
const QString kDeviceSyncTimeBox = QStringLiteral("user_device_sync_time.hive");

struct State {
    Global::Environment environment;
    QList<DialogWaiting> dialogWaitings;
    bool dialogShowing = false;
    QHash<QString, qint64> lastShownTimes;
    bool tokenExpiredHandling = false;
    framework::TimerHandle tokenExpiredRelease;
    // Owns the connectivity and keyboard connections.
    std::unique_ptr<QObject> connections;
    QList<std::pair<QString, EventListener>> subscriptions;
};

State& state() {
    static State instance;
    return instance;
}

framework::Clock& clock() {
    framework::Clock* clock = state().environment.clock;
    return clock != nullptr ? *clock : framework::Clock::system();
}

void console(const QString& line) {
    qCInfo(lcClient).noquote() << line;
}

template <class T>
std::shared_ptr<T> registered() {
    auto& locator = Locator::instance();
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

bool isSocketClosed() {
    const auto module = registered<framework::NetworkModule>();
    return module && module->isClosed();
}

// --- Crowded dialog queue ------------------------------------------------------------------------

void switchShowNext();

void finishQueuedDialog() {
    State& s = state();
    s.dialogShowing = false;
    if (!s.dialogWaitings.isEmpty()) {
        s.dialogWaitings.removeFirst();
    }
    switchShowNext();
}

QCoro::Task<> reconnectDialog(bool force) {
    bool confirmed = false;
    if (const auto dialogs = state().environment.dialogs) {
        DialogRequest request;
        request.message = kCrowdedMessage;
        request.cancelText = QStringLiteral("取消");
        confirmed = co_await dialogs->ask(request);
    }
    if (confirmed) {
        try {
            co_await Global::wssReconnect(force);
        } catch (...) {
            finishQueuedDialog();
            throw;
        }
    }
    finishQueuedDialog();
}

void switchShowNext() {
    State& s = state();
    while (!s.dialogShowing && !s.dialogWaitings.isEmpty()) {
        s.dialogShowing = true;
        if (isSocketClosed()) {
            framework::detachTask(reconnectDialog(true), QStringLiteral("the crowded dialog"));
            return;
        }
        // The connection is alive again: nothing to ask.
        s.dialogShowing = false;
        s.dialogWaitings.removeFirst();
    }
}

void pushAndShow() {
    State& s = state();
    if (!s.dialogWaitings.isEmpty()) {
        return;
    }
    s.dialogWaitings.append({QStringLiteral("onCrowded"), kCrowdedMessage});
    switchShowNext();
}

// --- Login success -------------------------------------------------------------------------------

bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QCoro::Task<> checkUpgrade(std::shared_ptr<framework::AppApi> api) {
    framework::CheckUpdate reply;
    try {
        reply = co_await api->checkUpgrade();
    } catch (...) {
        // The client has recorded the failure; there is nothing to offer.
        co_return;
    }
    Config::inReview = reply.updateStatus == 1 && reply.versionCode == Config::versionCode;
    if (const auto appStore = registered<framework::AppStore>()) {
        appStore->appendLog(QStringLiteral("检查更新: ") + reply.versionName + u'(' +
                            QString::number(reply.versionCode) + QStringLiteral(") ") + reply.msg);
    }
    if (Config::versionCode < reply.versionCode && !reply.downloadUrl.isEmpty()) {
        Application::emitEvent(QStringLiteral("versionUpdate"), reply.downloadUrl);
    }
}

QCoro::Task<> loginSuccessSteps() {
    const QString stars(60, u'*');
    console(stars);
    console(QStringLiteral("------------------------login success------------------------"));
    console(stars);
    if (const auto socket = registered<framework::SocketClient>()) {
        socket->connect();
    }
    if (const auto auth = registered<framework::AuthStore>()) {
        const qint64 userId = auth->userId().get();
        if (userId > 0) {
            co_await ServiceLocator::postLogin(QString::number(userId));
        }
    }
    if (const auto api = registered<framework::AppApi>()) {
        framework::detachTask(checkUpgrade(api), QStringLiteral("the upgrade check"));
    }
}

// --- Token expiry --------------------------------------------------------------------------------

QCoro::Task<> leaveExpiredAccount() {
    std::exception_ptr failure;
    try {
        co_await ServiceLocator::teardownAccount();
        if (const auto auth = registered<framework::AuthStore>()) {
            auth->clearAccountState();
        }
        Global::go(QStringLiteral("/login"));
    } catch (...) {
        failure = std::current_exception();
    }
    // Released also after a failed teardown, so that a later expiry is handled again.
    state().tokenExpiredRelease = clock().callAfter(Global::kTokenExpiredGuardMs, nullptr,
                                                    [] { state().tokenExpiredHandling = false; });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> leaveRefusedAccount() {
    co_await ServiceLocator::teardownAccount();
    Global::go(QStringLiteral("/login"));
}

// --- Handlers ------------------------------------------------------------------------------------

void onRefreshNetwork() {
    refreshNetwork();
}

void onAuthFail() {
    framework::detachTask(leaveRefusedAccount(), QStringLiteral("the authentication failure"));
}

void onTokenExpired() {
    State& s = state();
    if (s.tokenExpiredHandling) {
        return;
    }
    s.tokenExpiredHandling = true;
    console(QStringLiteral("Token 已过期，跳转登录页"));
    Global::showSnackBar(QStringLiteral("登录已过期，请重新登录"));
    framework::detachTask(leaveExpiredAccount(), QStringLiteral("the token expiry"));
}

void onLoginSuccess() {
    framework::detachTask(loginSuccessSteps(), QStringLiteral("the login-success steps"));
}

void onAuthSuccess() {
    console(QStringLiteral("--------authSuccess--------"));
    // The projects and groups of the account that the connection now belongs to.
    reloadProjectsAndGroups();
}

void onVersionUpdate(const QVariant& argument) {
    const QUrl address(argument.toString(), QUrl::StrictMode);
    // Only a web address is handed to the desktop: a file or other handler must not start from here.
    if (!isWebAddress(address)) {
        qCWarning(lcClient).noquote()
            << "Ignoring an upgrade offer whose address is not http(s); scheme:" << address.scheme();
        return;
    }
    ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("更新");
    options.cancel = [] { Global::showSnackBar(QStringLiteral("已取消更新")); };
    const auto open = [address] {
        if (plat::UrlLauncher* launcher = state().environment.urlLauncher) {
            framework::detachTask(launcher->launch(address), QStringLiteral("opening the upgrade address"));
        }
    };
    framework::detachTask(Global::showConfirm(QStringLiteral("发现新版本，是否更新？"), open, options),
                          QStringLiteral("the upgrade prompt"));
}

void onToast(const QVariant& argument) {
    Global::showSnackBar(argument.toString());
}

// The bus carries a location, or a location with its extra object.
framework::RouteRequest routeRequestOf(const QVariant& argument) {
    return framework::RouteRequest::fromBusArgument(argument).value_or(
        framework::RouteRequest{argument.toString(), QVariant()});
}

void onRouterGo(const QVariant& argument) {
    Global::go(routeRequestOf(argument).location);
}

void onRouterPush(const QVariant& argument) {
    framework::RouteRequest request = routeRequestOf(argument);
    framework::detachTask(Global::push(std::move(request.location), std::move(request.extra)),
                          QStringLiteral("navigation"));
}

void onNodeError() {
    Global::showSnackBar(QStringLiteral("服务已下线"));
}

void onNetworkError(const QVariant& argument) {
    if (!argument.isValid()) {
        Global::showSnackBar(QStringLiteral("服务异常"));
        return;
    }
    // Login failures are handled by the token and login paths.
    static const std::array<QString, 3> kLoginTexts{QStringLiteral("暂未登录"), QStringLiteral("鉴权失败"),
                                                    QStringLiteral("登录已过期")};
    const QString text = argument.toString();
    for (const QString& loginText : kLoginTexts) {
        if (text.contains(loginText)) {
            return;
        }
    }
    if (!text.isEmpty()) {
        Global::showSnackBar(text);
    }
}

void onSocketError() {
    console(QStringLiteral("--------socket error--------"));
}

void onSocketClose() {
    console(QStringLiteral("--------socket close--------"));
}

void onCrowded() {
    console(QStringLiteral("--------crowded--------"));
    pushAndShow();
}

void onOffline() {
    console(QStringLiteral("--------offline--------"));
}

void onReconnected() {
    framework::detachTask(Global::wssReconnect(), QStringLiteral("the websocket reconnection"));
}

void onCheckConnection() {
    if (isSocketClosed()) {
        framework::detachTask(Global::wssReconnect(), QStringLiteral("the websocket reconnection"));
    }
}

void onBleSyncCompleteEnd() {
    const auto& currentWearableId = state().environment.currentWearableId;
    const std::optional<QString> deviceId = currentWearableId ? currentWearableId() : std::nullopt;
    const auto boxes = registered<framework::BoxStore>();
    if (!deviceId || !boxes) {
        return;
    }
    boxes->openBox(kDeviceSyncTimeBox).put(*deviceId, clock().nowMs());
}

void subscribe(const QString& name, const EventListener& listener, bool multi = false) {
    Application::on(name, listener, framework::SubscribeOptions{multi});
    state().subscriptions.append({name, listener});
}

}  // namespace

void Global::setEnvironment(Environment environment) {
    state().environment = std::move(environment);
}

const Global::Environment& Global::environment() {
    return state().environment;
}

void Global::initEvent() {
    startNetworkMonitor();

    subscribe(QStringLiteral("refreshNetwork"), &onRefreshNetwork);
    subscribe(QStringLiteral("onAuthFail"), &onAuthFail);
    subscribe(QStringLiteral("tokenExpired"), &onTokenExpired);
    subscribe(QStringLiteral("loginSuccess"), &onLoginSuccess);
    subscribe(QStringLiteral("onAuthSuccess"), &onAuthSuccess);
    subscribe(QStringLiteral("versionUpdate"), &onVersionUpdate);
    subscribe(QStringLiteral("toast"), &onToast);
    subscribe(QStringLiteral("routerGo"), &onRouterGo);
    subscribe(QStringLiteral("routerPush"), &onRouterPush);
    subscribe(QStringLiteral("onNodeError"), &onNodeError);
    subscribe(QStringLiteral("networkError"), &onNetworkError);
    subscribe(QStringLiteral("onSocketError"), &onSocketError);
    subscribe(QStringLiteral("onSocketClose"), &onSocketClose);
    subscribe(QStringLiteral("onCrowded"), &onCrowded);
    subscribe(QStringLiteral("onOffline"), &onOffline);
    subscribe(QStringLiteral("reconnected"), &onReconnected);
    subscribe(QStringLiteral("checkConnection"), &onCheckConnection);

    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        QObject::connect(input, &QInputMethod::visibleChanged, state().connections.get(), [input] {
            const auto appStore = registered<framework::AppStore>();
            if (appStore && appStore->keyboardVisible().get() != input->isVisible()) {
                appStore->setKeyboardVisible(input->isVisible());
            }
        });
    }

    subscribe(QStringLiteral("bleSyncCompleteEnd"), &onBleSyncCompleteEnd, true);
}

void Global::startNetworkMonitor() {
    State& s = state();
    if (!s.connections) {
        s.connections = std::make_unique<QObject>();
    }
    plat::Connectivity* connectivity = s.environment.connectivity;
    if (connectivity == nullptr) {
        return;
    }
    QObject::connect(connectivity, &plat::Connectivity::changed, s.connections.get(),
                     [](const QList<plat::ConnectivityKind>& kinds) {
                         for (const plat::ConnectivityKind kind : kinds) {
                             console(QStringLiteral("网络发生变化 ") + QString::number(int(kind)));
                             Config::connectivityResult = {kind};
                             if (const auto appStore = registered<framework::AppStore>()) {
                                 appStore->setNetWorkEnabled(kind != plat::ConnectivityKind::None);
                             }
                         }
                     });
}

void Global::go(const QString& path) {
    if (const auto navigator = state().environment.navigator) {
        navigator->go(path);
        return;
    }
    console(QStringLiteral("-------- rootNavigatorKey.currentContext is null, path: ") + path +
            QStringLiteral(" -------"));
}

QCoro::Task<QVariant> Global::push(QString path, QVariant extra) {
    if (const auto navigator = state().environment.navigator) {
        co_return co_await navigator->push(std::move(path), std::move(extra));
    }
    console(QStringLiteral("-------- rootNavigatorKey.currentContext is null, path: ") + path +
            QStringLiteral(" -------"));
    co_return QVariant();
}

void Global::showSnackBar(const QString& text) {
    State& s = state();
    const qint64 now = clock().nowMs();
    s.lastShownTimes.removeIf(
        [now](QHash<QString, qint64>::iterator entry) { return now - entry.value() >= kToastRepeatMs; });
    if (s.lastShownTimes.contains(text)) {
        return;
    }
    s.lastShownTimes.insert(text, now);
    if (s.environment.dialogs) {
        s.environment.dialogs->showToast(text);
    } else {
        console(QStringLiteral("toast: ") + text);
    }
}

namespace {

QCoro::Task<bool> runDialog(std::shared_ptr<DialogPresenter> dialogs, DialogRequest request,
                            std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (!dialogs) {
        qCWarning(lcClient).noquote() << "No dialog presenter; not shown:" << request.message;
        co_return false;
    }
    const bool confirmed = co_await dialogs->ask(std::move(request));
    if (confirmed && onConfirm) {
        onConfirm();
    } else if (!confirmed && onCancel) {
        onCancel();
    }
    co_return confirmed;
}

}  // namespace

QCoro::Task<bool> Global::showConfirm(QString message, std::function<void()> onConfirm,
                                      ConfirmOptions options) {
    DialogRequest request;
    request.message = std::move(message);
    request.confirmText = options.confirmButtonText;
    request.cancelText = QStringLiteral("取消");
    request.type = options.type;
    return runDialog(state().environment.dialogs, std::move(request), std::move(onConfirm),
                     std::move(options.cancel));
}

QCoro::Task<bool> Global::showInfo(QString message, std::function<void()> onConfirm, DialogType type) {
    DialogRequest request;
    request.message = std::move(message);
    request.type = type;
    return runDialog(state().environment.dialogs, std::move(request), std::move(onConfirm), {});
}

QCoro::Task<> Global::wssReconnect(bool force) {
    const auto module = registered<framework::NetworkModule>();
    if (!module) {
        co_return;
    }
    if (!module->isClosed()) {
        showSnackBar(QStringLiteral("服务已连接"));
        co_return;
    }
    if (!module->isCrowded() || force) {
        co_await module->reconnect();
        co_return;
    }
    console(QStringLiteral("---------------------websocket crowded---------------------"));
}

const QList<DialogWaiting>& Global::dialogWaitings() {
    return state().dialogWaitings;
}

bool Global::isDialogShowing() {
    return state().dialogShowing;
}

bool Global::isTokenExpiredHandling() {
    return state().tokenExpiredHandling;
}

int Global::rememberedToastCount() {
    return int(state().lastShownTimes.size());
}

void Global::reset() {
    State& s = state();
    for (const auto& [name, listener] : s.subscriptions) {
        Application::off(name, listener);
    }
    s.subscriptions.clear();
    s.connections.reset();
    s.dialogWaitings.clear();
    s.dialogShowing = false;
    s.lastShownTimes.clear();
    s.tokenExpiredHandling = false;
    s.tokenExpiredRelease = {};
    s.environment = {};
}

}  // namespace qd::client
