#pragma once

#include "client/app/app_main.h"
#include "client/app/dialog_presenter.h"
#include "client/app/main_window.h"
#include "client/app/navigator.h"
#include "framework/data/network/http_transfer.h"
#include "testing/config_snapshot.h"
#include "testing/environment_override.h"
#include "testing/event_wait.h"
#include "testing/fakes/fake_platform.h"
#include "testing/temp_home.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorosignal.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qd::test {

// Dialogs the test answers: every request is recorded, and a dialog stays open until answer()
// (or is answered at once with `autoAnswer`). Toasts are recorded.
class FakeDialogPresenter final : public QObject, public client::DialogPresenter {
    Q_OBJECT

public:
    QCoro::Task<bool> ask(client::DialogRequest request) override {
        requests.append(request);
        if (autoAnswer) {
            co_return *autoAnswer;
        }
        ++open_;
        const bool confirmed = co_await qCoro(this, &FakeDialogPresenter::answered);
        co_return confirmed;
    }
    void showToast(const QString& text) override { toasts << text; }

    // Answers every open dialog.
    void answer(bool confirm) {
        open_ = 0;
        emit answered(confirm);
    }
    int openDialogs() const { return open_; }
    QStringList messages() const {
        QStringList out;
        for (const auto& request : requests) {
            out << request.message;
        }
        return out;
    }

    QList<client::DialogRequest> requests;
    QStringList toasts;
    std::optional<bool> autoAnswer;

signals:
    void answered(bool confirm);

private:
    int open_ = 0;
};

// Points both networks (a first start selects the internal one) at loopback ports.
class BackendAt : public EnvironmentOverride {
public:
    BackendAt(quint16 restPort, quint16 socketPort)
        : EnvironmentOverride({
              {"QD_REST_URL", "http://127.0.0.1:" + QByteArray::number(restPort) + "/api/v1"},
              {"QD_UPLOAD_URL", "http://127.0.0.1:" + QByteArray::number(restPort) + "/api/v1"},
              {"QD_SOCKET_URL", "ws://127.0.0.1:" + QByteArray::number(socketPort) + "/websocket"},
              {"QD_INTRANET_REST_HOST", "127.0.0.1"},
              {"QD_INTRANET_REST_PORT", QByteArray::number(restPort)},
              {"QD_INTRANET_SOCKET_HOST", "127.0.0.1"},
              {"QD_INTRANET_SOCKET_PORT", QByteArray::number(socketPort)},
          }) {}
};

// The whole application started in-process in a temporary home, on fake platform services, with
// dialogs answered by the test and navigation recorded. Everything it registered is undone at the
// end.
class RunningApp {
public:
    // `prepare` runs on the platform services before the start, e.g. to store preferences.
    explicit RunningApp(framework::Clock* clock = nullptr, std::function<void(FakePlatform&)> prepare = {}) {
        if (prepare) {
            prepare(platform);
        }
        client::AppStartOptions options;
        options.clock = clock;
        options.dialogs = dialogs;
        options.navigator = navigator;
        window = client::appMain(platform.registry, options);
        started = waitUntil([] { return client::isAppStarted(); }, 10000);
    }
    ~RunningApp() {
        // What the test left under way gets a moment to finish against its peers; the shut-down
        // cancels the rest, so that nothing resumes once this application's services are gone.
        waitUntil([] { return framework::HttpTransfer::unfinished() == 0; }, 1000);
        client::shutDownApp();
        delete window.data();
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    ConfigSnapshot config;
    TempHome home;
    FakePlatform platform;
    std::shared_ptr<FakeDialogPresenter> dialogs = std::make_shared<FakeDialogPresenter>();
    std::shared_ptr<client::LocationRecorder> navigator = std::make_shared<client::LocationRecorder>();
    QPointer<client::MainWindow> window;
    bool started = false;
};

}  // namespace qd::test
