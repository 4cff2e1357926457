#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {

class NetworkModule;

// The argument of "reconnected": sends the last frame handed to the connection again. Failures
// are logged; it does nothing once the socket client is gone.
struct SocketResend {
    std::function<void()> resend;

    void operator()() const {
        if (resend) {
            resend();
        }
    }
};

// Encodes outgoing frames and opens the connection on demand; one per process, over the process's
// NetworkModule, which must outlive it.
class SocketClient {
public:
    explicit SocketClient(NetworkModule& module);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    NetworkModule& module() const;

    // Sends `text` to `node` as one frame; a missing nodeIP goes out as 1. While the connection is
    // closed the text is dropped. When the frame cannot be encoded or handed to the connection,
    // emits "reconnected" with a SocketResend and rethrows (SocketFrameError, SocketSendError).
    void sendText(int node, std::optional<qint32> nodeIP, qint32 cmd, const QString& text);

    // Opens the connection when it is closed; otherwise does nothing.
    void connect();

    // Hands the last frame to the connection again; nothing when none was sent yet.
    void onConnected();

    // The bytes of the last frame handed to the connection; empty until the first send.
    QByteArray lastBody() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// Runs a net operation without awaiting it (timer ticks, reconnect callbacks, the gate's
// verification); a failure is logged with `what`, never thrown into the event loop.
void detachSocketTask(QCoro::Task<> task, QString what);

}  // namespace qd::framework

Q_DECLARE_METATYPE(qd::framework::SocketResend)
