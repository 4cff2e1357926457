#include "framework/data/network/network_module.h"

#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/core/canonical_json.h"
#include "framework/core/clock.h"
#include "framework/core/log_info.h"
#include "framework/core/logging.h"
#include "framework/core/record.h"
#include "framework/data/network/socket_data.h"
#include "framework/models/navigation/toast_action.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <exception>
#include <utility>

namespace qd::framework {

namespace {

enum Command : qint32 {
    kCmdOffline = 160,
    kCmdCrowded = 161,
    kCmdAccepted = 1000,
    kCmdVerify = 1001,
    kCmdGateHeartbeat = 1002,
    kCmdToast = 3126,
    kCmdChatNodeIP = 11111,
    kCmdTableInfo = 11152,
    kCmdChatTraffic = 11199,
    kCmdFrequent = 13124,
};

constexpr int kTypeJson = 1;
// A peer that never answers our closing handshake must not keep its socket alive for ever.
constexpr int kRetireTimeoutMs = 5000;

bool isFrequent(qint32 cmd) {
    return cmd == kCmdGateHeartbeat || cmd == kCmdChatTraffic || cmd == kCmdFrequent;
}

// Nodes whose messages are also published per chat.
bool isChatNode(qint32 node) {
    return node == 2 || node == 11;
}

void sendLog(SlsLevel level, const QString& content) {
    Application::emitEvent(QStringLiteral("sendLog"),
                           QVariant::fromValue(LogInfo{level, SlsEvent::Wss, content}));
}

// The chat id as the backend's client prints it into event names (42, or 42.5 for a fraction).
QString chatIdText(const Json& chatId) {
    return QString::fromUtf8(canonicalJson(chatId));
}

}  // namespace

NetworkModule::NetworkModule(NetworkModuleOptions options, QObject* parent)
    : QObject(parent),
      clock_(options.clock != nullptr ? *options.clock : Clock::system()),
      socketUrl_(std::move(options.socketUrl)),
      logout_(std::move(options.logout)),
      appendLogText_(std::move(options.appendLogText)),
      maxFrameSize_(options.maxFrameSize) {
    if (!socketUrl_) {
        socketUrl_ = [] { return Endpoints::socketUrl; };
    }
}

NetworkModule::~NetworkModule() {
    if (QWebSocket* socket = socket_.data()) {
        socket->disconnect(this);
        delete socket;
    }
}

void NetworkModule::provideWebSocket() {
    qCDebug(lcFramework) << "websocket: init and connect";
    isOpened_ = true;
    isClosed_ = false;
    ++connectGeneration_;
    retireSocket();
    openSocket();
}

QCoro::Task<> NetworkModule::reconnect(std::function<void()> callback) {
    if (!isOpened_) {
        co_return;
    }
    qCDebug(lcFramework) << "websocket: reconnect";
    sendLog(SlsLevel::Warning, QStringLiteral("wss重新连接"));
    reconnectCallback_ = std::move(callback);
    // The old connection is gone from here on: frames given during the wait are dropped rather
    // than handed to a socket that is closing.
    isClosed_ = true;
    retireSocket();
    const quint64 attempt = ++connectGeneration_;

    QPointer<NetworkModule> self(this);
    co_await sleepFor(clock_, kReconnectDelayMs);
    if (!self || !self->isOpened_ || self->connectGeneration_ != attempt) {
        co_return;
    }
    self->isClosed_ = false;
    self->openSocket();
}

void NetworkModule::close() {
    if (!isOpened_) {
        return;
    }
    isClosed_ = true;
    isOpened_ = false;
    ++connectGeneration_;
    retireSocket();
}

void NetworkModule::add(const QByteArray& frame) {
    QWebSocket* socket = socket_.data();
    if (socket == nullptr) {
        throw SocketSendError(QStringLiteral("no websocket connection to send on"));
    }
    switch (socket->state()) {
        case QAbstractSocket::ConnectedState:
            if (socket->sendBinaryMessage(frame) != frame.size()) {
                throw SocketSendError(QStringLiteral("the websocket connection did not take the frame"));
            }
            return;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            pending_.append(frame);
            return;
        default:
            throw SocketSendError(QStringLiteral("the websocket connection is not open"));
    }
}

void NetworkModule::openSocket() {
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(maxFrameSize_) + IncomingFrameHeader::kSize);
    socket->setMaxAllowedIncomingFrameSize(quint64(maxFrameSize_) + IncomingFrameHeader::kSize);
    socket_ = socket;
    connect(socket, &QWebSocket::connected, this, &NetworkModule::onConnected);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &NetworkModule::onMessage);
    connect(socket, &QWebSocket::textMessageReceived, this, [](const QString& text) {
        qCWarning(lcFramework) << "websocket: text message of" << text.size()
                               << "characters ignored; the backend sends binary frames";
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &NetworkModule::onSocketError);
    connect(socket, &QWebSocket::disconnected, this, &NetworkModule::onSocketDisconnected);
    socketConnected_ = false;
    socket->open(QUrl(socketUrl_()));
}

// Stops listening to the current connection and closes it with code 1000 (or, when it has ended
// already, just releases it); the socket deletes itself once closed.
void NetworkModule::retireSocket(Retire how) {
    pending_.clear();
    QWebSocket* socket = socket_.data();
    socket_ = nullptr;
    if (socket == nullptr) {
        return;
    }
    socket->disconnect(this);
    if (how == Retire::Ended || socket->state() == QAbstractSocket::UnconnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRetireTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close(QWebSocketProtocol::CloseCodeNormal);
}

void NetworkModule::onConnected() {
    socketConnected_ = true;
    QWebSocket* socket = socket_.data();
    const QList<QByteArray> frames = std::exchange(pending_, {});
    for (const QByteArray& frame : frames) {
        if (socket == nullptr || socket->sendBinaryMessage(frame) != frame.size()) {
            qCWarning(lcFramework) << "websocket: a frame queued while connecting could not be sent";
        }
    }
}

// A connection that was never established failed; one that was established ended, whether by a
// closing handshake or by the peer dropping it. Qt reports a refused connection as a disconnect.
void NetworkModule::onSocketError() {
    QWebSocket* socket = socket_.data();
    if (socket == nullptr) {
        return;
    }
    if (socketConnected_ && socket->error() == QAbstractSocket::RemoteHostClosedError) {
        onDone();
    } else {
        onError(socket->errorString());
    }
}

void NetworkModule::onSocketDisconnected() {
    QWebSocket* socket = socket_.data();
    if (socket == nullptr) {
        return;
    }
    if (socketConnected_) {
        if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
            qCWarning(lcFramework) << "websocket: a message over the limit of" << maxFrameSize_
                                   << "body bytes closed the connection";
        }
        onDone();
    } else {
        const QString message = socket->errorString();
        onError(message.isEmpty() ? QStringLiteral("the connection closed before it was established")
                                  : message);
    }
}

void NetworkModule::onDone() {
    qCDebug(lcFramework) << "websocket: on close";
    isClosed_ = true;
    reconnectCallback_ = {};
    retireSocket(Retire::Ended);
    Application::emitEvent(QStringLiteral("onSocketClose"));
    sendLog(SlsLevel::Error, QStringLiteral("wss关闭，code: 1001"));
}

void NetworkModule::onError(const QString& message) {
    qCDebug(lcFramework) << "websocket: on error" << message;
    isClosed_ = true;
    reconnectCallback_ = {};
    retireSocket(Retire::Ended);
    Application::emitEvent(QStringLiteral("onSocketError"));
    sendLog(SlsLevel::Error, QStringLiteral("wss错误，error: ") + message);
}

void NetworkModule::onMessage(const QByteArray& bytes) {
    // Nothing may escape into the event loop: a bad frame or a failing listener ends the handling
    // of this frame only.
    try {
        handleFrame(bytes);
    } catch (const Error& error) {
        qCWarning(lcFramework).noquote() << "websocket: frame dropped:" << error.message();
    } catch (const std::exception& error) {
        qCWarning(lcFramework).noquote() << "websocket: frame handling failed:" << error.what();
    }
}

void NetworkModule::handleFrame(QByteArrayView bytes) {
    // Any frame proves the connection alive.
    isClosed_ = false;
    const IncomingFrame frame = IncomingFrame::decode(bytes, maxFrameSize_);
    const IncomingFrameHeader& header = frame.header;
    if (header.isError()) {
        handleErrorFrame(header);
        return;
    }
    if (header.cmd == kCmdCrowded) {
        isClosed_ = true;
        isCrowded_ = true;
        Application::emitEvent(QStringLiteral("onCrowded"));
        qCDebug(lcFramework) << "websocket: crowded by server";
        sendLog(SlsLevel::Error, QStringLiteral("被踢下线"));
        return;
    }
    if (header.cmd == kCmdOffline) {
        Application::emitEvent(QStringLiteral("onOffline"));
        qCDebug(lcFramework) << "websocket: offline by server";
    }
    if (!isFrequent(header.cmd)) {
        qCDebug(lcFramework) << "websocket: receive node" << header.node << "cmd" << header.cmd << "nodeIP"
                             << header.nodeIP << "error" << header.error << "length" << header.length;
    }
    switch (header.cmd) {
        case kCmdAccepted:
            qCDebug(lcFramework) << "websocket: connected";
            emit connectionAccepted();
            return;
        case kCmdVerify:
            isCrowded_ = false;
            qCDebug(lcFramework) << "websocket: auth success";
            runReconnectCallback();
            Application::emitEvent(QStringLiteral("onAuthSuccess"));
            break;
        case kCmdToast:
            handleToast(frame.body);
            return;
        case kCmdChatNodeIP:
            chatNodeIP_ = header.nodeIP;
            break;
        default:
            break;
    }
    if (header.type == kTypeJson && header.length > 0) {
        publish(header, frame.body);
    }
}

void NetworkModule::handleErrorFrame(const IncomingFrameHeader& header) {
    appendLogText(QStringLiteral("node:%1, cmd:%2, nodeIP:%3, error:%4")
                      .arg(header.node)
                      .arg(header.cmd)
                      .arg(header.nodeIP)
                      .arg(header.error));
    qCDebug(lcFramework) << "websocket server return error," << header.error;
    if (header.cmd == kCmdVerify) {
        if (logout_) {
            logout_();
        }
        Application::emitEvent(QStringLiteral("routerGo"), QStringLiteral("/login"));
        return;
    }
    Application::emitEvent(QStringLiteral("onNodeError"));
    sendLog(SlsLevel::Error, QStringLiteral("节点异常，error: %1").arg(header.error));
}

void NetworkModule::handleToast(QByteArrayView body) {
    const ToastAction toast = fromJson<ToastAction>(IncomingFrame::decodeBody(body));
    Application::emitEvent(QStringLiteral("toast"), toast.title);
    appendLogText(QStringLiteral("toast: ") + toast.title);
}

void NetworkModule::publish(const IncomingFrameHeader& header, QByteArrayView body) {
    const auto json = std::make_shared<const Json>(IncomingFrame::decodeBody(body));
    if (isChatNode(header.node) && header.cmd != kCmdTableInfo && json->is_object()) {
        const auto chatId = json->find("chatId");
        if (chatId != json->end() && chatId->is_number() && *chatId > 0) {
            Application::emitEvent(
                QStringLiteral("onSocketMsg_%1_%2").arg(header.node).arg(chatIdText(*chatId)),
                QVariant::fromValue(SocketData(header.cmd, header.type, json)));
        }
    }
    Application::emitEvent(QStringLiteral("onSocketMsg_%1").arg(header.node),
                           QVariant::fromValue(SocketData(header.cmd, header.type, json)));
}

void NetworkModule::runReconnectCallback() {
    if (!reconnectCallback_) {
        return;
    }
    // A copy: the callback may reconnect and so replace the one kept.
    const std::function<void()> callback = reconnectCallback_;
    try {
        callback();
    } catch (const std::exception& error) {
        qCWarning(lcFramework).noquote() << "websocket: reconnect callback failed:" << error.what();
    }
}

void NetworkModule::appendLogText(const QString& line) const {
    if (appendLogText_) {
        appendLogText_(line);
    }
}

std::shared_ptr<HttpClient> NetworkModule::provideDio(std::shared_ptr<TokenSource> preferenceHelper,
                                                      std::shared_ptr<AppLogSink> appStore,
                                                      HttpClientSettings settings) {
    return HttpClient::create(std::move(preferenceHelper), std::move(appStore), std::move(settings));
}

void NetworkModule::syncDioBaseUrl(HttpClient& client) {
    client.setBaseUrl(Endpoints::baseUrl);
}

}  // namespace qd::framework
