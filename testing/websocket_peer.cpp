#include "testing/websocket_peer.h"

#include "framework/core/errors.h"
#include "testing/event_wait.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace qd::test {

WebSocketPeer::WebSocketPeer(quint16 port, QObject* parent)
    : QObject(parent),
      server_(new QWebSocketServer(QStringLiteral("loopback peer"), QWebSocketServer::NonSecureMode, this)) {
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        throw framework::Error(
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server_->errorString()));
    }
    connect(server_, &QWebSocketServer::newConnection, this, &WebSocketPeer::onNewConnection);
}

WebSocketPeer::~WebSocketPeer() {
    server_->close();
    for (Connection& connection : connections_) {
        if (connection.socket) {
            connection.socket->disconnect(this);
            connection.socket->abort();
        }
    }
}

quint16 WebSocketPeer::port() const {
    return server_->serverPort();
}

QUrl WebSocketPeer::url() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(QLatin1String(kPath)));
}

void WebSocketPeer::setBinaryHandler(BinaryHandler handler) {
    handler_ = std::move(handler);
}

void WebSocketPeer::setGreeting(const QList<QByteArray>& frames) {
    greeting_ = frames;
}

int WebSocketPeer::connectionCount() const {
    return int(std::count_if(connections_.cbegin(), connections_.cend(),
                             [](const Connection& c) { return c.open; }));
}

bool WebSocketPeer::isOpen(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr && c->open;
}

QList<QByteArray> WebSocketPeer::receivedBinary(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr ? c->binary : QList<QByteArray>();
}

QStringList WebSocketPeer::receivedText(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr ? c->text : QStringList();
}

QNetworkRequest WebSocketPeer::handshake(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr ? c->handshake : QNetworkRequest();
}

QWebSocketProtocol::CloseCode WebSocketPeer::closeCode(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr ? c->closeCode : QWebSocketProtocol::CloseCodeNormal;
}

int WebSocketPeer::sendBinary(const QByteArray& frame) {
    int sent = 0;
    for (int i = 0; i < totalConnections(); ++i) {
        sent += sendBinary(i, frame) ? 1 : 0;
    }
    return sent;
}

bool WebSocketPeer::sendBinary(int connection, const QByteArray& frame) {
    QWebSocket* socket = openSocket(connection);
    return socket != nullptr && socket->sendBinaryMessage(frame) == frame.size();
}

int WebSocketPeer::sendText(const QString& text) {
    int sent = 0;
    for (int i = 0; i < totalConnections(); ++i) {
        sent += sendText(i, text) ? 1 : 0;
    }
    return sent;
}

bool WebSocketPeer::sendText(int connection, const QString& text) {
    QWebSocket* socket = openSocket(connection);
    return socket != nullptr && socket->sendTextMessage(text) >= 0;
}

void WebSocketPeer::dropConnections() {
    for (int i = 0; i < totalConnections(); ++i) {
        if (QWebSocket* socket = openSocket(i)) {
            socket->abort();
        }
    }
}

void WebSocketPeer::close(QWebSocketProtocol::CloseCode code, const QString& reason) {
    for (int i = 0; i < totalConnections(); ++i) {
        if (QWebSocket* socket = openSocket(i)) {
            socket->close(code, reason);
        }
    }
}

bool WebSocketPeer::waitForConnectionCount(int open, int timeoutMs) const {
    return waitUntil([&] { return connectionCount() == open; }, timeoutMs);
}

bool WebSocketPeer::waitForTotalConnections(int total, int timeoutMs) const {
    return waitUntil([&] { return totalConnections() >= total; }, timeoutMs);
}

bool WebSocketPeer::waitForBinary(int totalFrames, int timeoutMs) const {
    return waitUntil([&] { return allBinary_.size() >= totalFrames; }, timeoutMs);
}

void WebSocketPeer::onNewConnection() {
    while (QWebSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        if (socket->requestUrl().path() != QLatin1String(kPath)) {
            // Refused rather than served, so that a client aiming at the wrong path fails visibly.
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            continue;
        }
        const int index = int(connections_.size());
        Connection connection;
        connection.socket = socket;
        connection.handshake = socket->request();
        connections_.push_back(std::move(connection));

        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, index](const QByteArray& frame) { onBinary(index, frame); });
        connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString& text) {
            connections_[size_t(index)].text.append(text);
            emit textReceived(text);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, index] { onDisconnected(index); });

        for (const QByteArray& frame : std::as_const(greeting_)) {
            socket->sendBinaryMessage(frame);
        }
        emit clientConnected(index);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            onDisconnected(index);
        }
    }
}

void WebSocketPeer::clearReceived() {
    for (Connection& connection : connections_) {
        connection.binary.clear();
        connection.text.clear();
    }
    allBinary_.clear();
}

void WebSocketPeer::onBinary(int connection, const QByteArray& frame) {
    connections_[size_t(connection)].binary.append(frame);
    allBinary_.append(frame);
    emit binaryReceived(frame);
    if (handler_) {
        const BinaryHandler handler = handler_;  // the handler may replace itself
        for (const QByteArray& reply : handler(frame, connection)) {
            sendBinary(connection, reply);
        }
    }
}

void WebSocketPeer::onDisconnected(int connection) {
    Connection& c = connections_[size_t(connection)];
    if (!c.open) {
        return;
    }
    c.open = false;
    if (c.socket) {
        c.closeCode = c.socket->closeCode();
        c.socket->disconnect(this);
        c.socket->deleteLater();
    }
    emit clientDisconnected(connection);
}

const WebSocketPeer::Connection* WebSocketPeer::at(int connection) const {
    if (connection < 0 || connection >= totalConnections()) {
        return nullptr;
    }
    return &connections_[size_t(connection)];
}

QWebSocket* WebSocketPeer::openSocket(int connection) const {
    const Connection* c = at(connection);
    return c != nullptr && c->open ? c->socket.data() : nullptr;
}

}  // namespace qd::test
