#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

namespace qd::test {

class StandInBackend;
class WebSocketPeer;

// The gate node of the backend's binary websocket service, over a WebSocketPeer: it greets every
// connection with command 1000, answers the verification (1001) with acceptance when the user id
// and session token belong together and with an error frame otherwise, and echoes the gate
// heartbeat (1002). Frames for other nodes go unanswered.
class StandInGate : public QObject {
    Q_OBJECT

public:
    static constexpr int kGateNode = 1;
    static constexpr int kCmdAccepted = 1000;
    static constexpr int kCmdVerify = 1001;
    static constexpr int kCmdHeartbeat = 1002;
    // Error code of a refused verification.
    static constexpr int kErrorUnauthorised = 401;

    // Both must outlive the gate.
    StandInGate(WebSocketPeer& peer, const StandInBackend& backend, QObject* parent = nullptr);

    // A frame as the backend sends it: node, cmd, nodeIP and error (4 bytes each, big-endian), then,
    // unless error is above 0, type 1, the length and the UTF-8 body.
    static QByteArray serverFrame(int node, int cmd, const QByteArray& body, int error = 0);

signals:
    void verified(qint64 userId, bool accepted);

private:
    QList<QByteArray> answer(const QByteArray& frame);

    const StandInBackend& backend_;
};

}  // namespace qd::test
