#pragma once

#include "framework/core/clock.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace qd::framework {

class SocketClient;
class SocketCredentials;

// The gate node (1): verifies each accepted connection with the session and keeps the one gate
// heartbeat of the process. It answers the module's connectionAccepted (command 1000) by
// verifying and then starting the heartbeat.
//
// The heartbeat, once started, is never stopped: later connections reuse it, its counter keeps
// growing across connections and ticks while the connection is closed are skipped. The socket
// client and the credentials must outlive the net.
class GateNet : public QObject {
    Q_OBJECT

public:
    static constexpr int kNode = 1;
    static constexpr int kCmdVerify = 1001;
    static constexpr int kCmdHeartbeat = 1002;
    static constexpr int kHeartbeatMs = 10000;

    GateNet(SocketClient& socket, SocketCredentials& credentials, Clock& clock = Clock::system(),
            QObject* parent = nullptr);
    ~GateNet() override;

    // Sends command 1001 with the stored user id and token, then logs it (without the token).
    QCoro::Task<> verify();

    // Sends heartbeat 0 at once and then one every 10 s; does nothing while the connection is
    // closed or once started.
    void startHeartbeat();

    int heartbeatCounter() const { return heartbeatCounter_; }
    bool isHeartbeatStarted() const { return heartbeatStarted_; }

private:
    void onConnectionAccepted();
    void onHeartbeatTick();
    void sendHeartbeat();

    SocketClient& socket_;
    SocketCredentials& credentials_;
    Clock& clock_;
    int heartbeatCounter_ = 0;
    bool heartbeatStarted_ = false;
    TimerHandle heartbeat_;
};

}  // namespace qd::framework
