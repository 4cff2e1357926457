#pragma once

#include "framework/core/errors.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/socket_frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWebSocket;

namespace qd::framework {

class AppLogSink;
class Clock;
class TokenSource;

// A frame could not be handed to the connection (there is none, or it refused the bytes).
class SocketSendError : public Error {
public:
    using Error::Error;
};

struct NetworkModuleOptions {
    // Times the reconnection delay; the system clock when none is given.
    Clock* clock = nullptr;
    // The websocket address, read at every connection; Endpoints::socketUrl when none is given.
    std::function<QString()> socketUrl;
    // The authentication store's logout, run when the backend rejects the verification.
    std::function<void()> logout;
    // Appends one line to the application's in-app log text.
    std::function<void(const QString&)> appendLogText;
    // Larger incoming websocket messages close the connection (code 1009); larger declared body
    // lengths drop the frame.
    qsizetype maxFrameSize = IncomingFrame::kDefaultMaxBodySize;
};

// The one websocket connection of the process to the backend's websocket service. It opens,
// reconnects and closes the connection, decodes every incoming frame, acts on the connection-level
// commands and republishes bodies on the event bus as "onSocketMsg_<node>" (and, for chat nodes,
// "onSocketMsg_<node>_<chatId>" just before).
//
// State: `isOpened` from provideWebSocket() to close(); `isClosed` while the connection cannot be
// used (outgoing frames are dropped by SocketClient); `isCrowded` after the backend ended the
// session for a login elsewhere, until the next accepted verification.
//
// Frames are handled one at a time in arrival order; a frame that cannot be decoded is logged
// (sizes, node and command only) and dropped, and the connection stays as it is. UI thread only.
class NetworkModule : public QObject {
    Q_OBJECT

public:
    static constexpr int kReconnectDelayMs = 500;

    // Builds the process's HTTP client for the backend. `preferenceHelper` supplies the token on
    // every request; `appStore` receives the time-out and reply error lines. The time-outs are read
    // once, here.
    static std::shared_ptr<HttpClient> provideDio(
        std::shared_ptr<TokenSource> preferenceHelper, std::shared_ptr<AppLogSink> appStore,
        HttpClientSettings settings = HttpClientSettings::defaults());
    // Re-applies the current REST base address after an environment change.
    static void syncDioBaseUrl(HttpClient& client);

    explicit NetworkModule(NetworkModuleOptions options = {}, QObject* parent = nullptr);
    ~NetworkModule() override;

    bool isOpened() const { return isOpened_; }
    bool isClosed() const { return isClosed_; }
    bool isCrowded() const { return isCrowded_; }
    // The chat node's address, learned from command 11111; kept for the module's life.
    std::optional<qint32> chatNodeIP() const { return chatNodeIP_; }
    bool hasReconnectCallback() const { return bool(reconnectCallback_); }

    // Opens a new connection and listens to it. A connection still open is closed first (code
    // 1000) and a reconnection still waiting is abandoned.
    void provideWebSocket();

    // Only while opened: closes the current connection (code 1000), waits 500 ms on the clock and
    // connects again. `callback` runs at every accepted verification of the new connection until
    // that connection ends or another reconnect replaces it. Completes when the new connection has
    // been started. Only the newest reconnection connects; close() during the wait cancels it.
    QCoro::Task<> reconnect(std::function<void()> callback = {});

    // Only while opened: marks the connection closed and no longer opened, and closes it with code
    // 1000.
    void close();

    // Hands one encoded frame to the connection; frames given while it is being established go out
    // once it is. Throws SocketSendError when there is no connection to take it.
    void add(const QByteArray& frame);

    // Acts on one incoming message as if it had come over the connection: a malformed frame is
    // dropped with a warning. Lets the frame fuzz target run the whole handling without a socket.
    void receive(const QByteArray& bytes) { onMessage(bytes); }

signals:
    // Command 1000: the gate accepted the connection and waits for the verification.
    void connectionAccepted();

private:
    enum class Retire { Close, Ended };

    void openSocket();
    void retireSocket(Retire how = Retire::Close);
    void onConnected();
    void onMessage(const QByteArray& bytes);
    void onSocketError();
    void onSocketDisconnected();
    void onDone();
    void onError(const QString& message);

    void handleFrame(QByteArrayView bytes);
    void handleErrorFrame(const IncomingFrameHeader& header);
    void handleToast(QByteArrayView body);
    void publish(const IncomingFrameHeader& header, QByteArrayView body);
    void runReconnectCallback();
    void appendLogText(const QString& line) const;

    Clock& clock_;
    std::function<QString()> socketUrl_;
    std::function<void()> logout_;
    std::function<void(const QString&)> appendLogText_;
    qsizetype maxFrameSize_;

    bool isOpened_ = false;
    bool isClosed_ = true;
    bool isCrowded_ = false;
    std::optional<qint32> chatNodeIP_;
    std::function<void()> reconnectCallback_;

    QPointer<QWebSocket> socket_;
    // The current socket completed its opening handshake.
    bool socketConnected_ = false;
    // Frames given while the connection was being established.
    QList<QByteArray> pending_;
    // Bumped by every open, reconnect and close: a reconnection connects only if it is the newest.
    quint64 connectGeneration_ = 0;
};

}  // namespace qd::framework
