#pragma once

#include "client/app/dialog_presenter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}
namespace qd::plat {
class Connectivity;
class UrlLauncher;
}  // namespace qd::plat

namespace qd::client {

class Navigator;

// A queued dialog: the bus event that caused it and the text it shows.
struct DialogWaiting {
    QString event;
    QString message;
};

struct ConfirmOptions {
    std::function<void()> cancel;
    QString confirmButtonText = QStringLiteral("确定");
    DialogType type = DialogType::Normal;
};

// The application's switchboard, usable without a view: navigation by path, the de-duplicated
// toast, the confirm and information dialogs, and the application-wide bus handlers that turn
// events into navigation, toasts, dialogs, account teardown, websocket reconnection and the
// upgrade prompt. Services are looked up in the locator when an event arrives. UI thread only.
class Global {
public:
    Global() = delete;

    static constexpr qint64 kToastRepeatMs = 3000;
    static constexpr int kTokenExpiredGuardMs = 5000;

    // What Global works through; set by the start-up (tests set their own).
    struct Environment {
        // The system clock when none is given.
        framework::Clock* clock = nullptr;
        std::shared_ptr<DialogPresenter> dialogs;
        // None: navigation is only logged.
        std::shared_ptr<Navigator> navigator;
        plat::Connectivity* connectivity = nullptr;
        plat::UrlLauncher* urlLauncher = nullptr;
        // The id of the current wearable device, when one is set.
        std::function<std::optional<QString>()> currentWearableId;
    };

    static void setEnvironment(Environment environment);
    static const Environment& environment();

    // Subscribes the application-wide events (each as the only listener of its name, the wearable
    // sync beside others), the connectivity monitor and the keyboard visibility.
    static void initEvent();
    static void startNetworkMonitor();

    static void go(const QString& path);
    static QCoro::Task<QVariant> push(QString path, QVariant extra = {});

    // Shows `text` as a toast, at most once per 3 seconds for the same text; different texts never
    // hold each other back. Remembered times older than 3 seconds are dropped.
    static void showSnackBar(const QString& text);
    // Title "提示", the message, the confirm button and "取消". Confirm: `onConfirm` runs and the
    // result is true; cancel: `options.cancel` runs and the result is false.
    static QCoro::Task<bool> showConfirm(QString message, std::function<void()> onConfirm,
                                         ConfirmOptions options = {});
    // The message with one button "确定", which runs `onConfirm`.
    static QCoro::Task<bool> showInfo(QString message, std::function<void()> onConfirm,
                                      DialogType type = DialogType::Normal);

    // Reconnects a closed websocket unless the account was taken over elsewhere (then only when
    // forced); an open one gives the toast "服务已连接".
    static QCoro::Task<> wssReconnect(bool force = false);

    static const QList<DialogWaiting>& dialogWaitings();
    static bool isDialogShowing();
    static bool isTokenExpiredHandling();
    static int rememberedToastCount();

    // Unsubscribes everything initEvent() subscribed and forgets all state (tests, end of process).
    static void reset();
};

}  // namespace qd::client
