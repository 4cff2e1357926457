#include "testing/loopback_http_server.h"

#include "framework/core/errors.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace qd::test {

LoopbackHttpServer::LoopbackHttpServer(quint16 port, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)) {
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        throw framework::Error(
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server_->errorString()));
    }
    connect(server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_->close();
    const auto connections = connections_;
    connections_.clear();
    for (HttpConnection* connection : connections) {
        connection->disconnect(this);
        delete connection;
    }
}

quint16 LoopbackHttpServer::port() const {
    return server_->serverPort();
}

QString LoopbackHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackHttpServer::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void LoopbackHttpServer::setLimits(const HttpLimits& limits) {
    limits_ = limits;
}

void LoopbackHttpServer::dropConnections() {
    const auto connections = connections_;
    for (HttpConnection* connection : connections) {
        connection->abort();
    }
}

void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const quint64 id = nextConnectionId_++;
        auto* connection = new HttpConnection(
            socket, id, limits_,
            [this](const HttpRequest& request, HttpResponder& responder) { handle(request, responder); },
            this);
        connections_.insert(id, connection);
        connect(connection, &HttpConnection::closed, this, &LoopbackHttpServer::onConnectionClosed);
        emit connectionAccepted(id);
        // The client may have gone before the connection was handed over.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            onConnectionClosed(id);
        }
    }
}

void LoopbackHttpServer::onConnectionClosed(quint64 id) {
    HttpConnection* connection = connections_.take(id);
    if (connection == nullptr) {
        return;
    }
    // Deferred: the connection may be in the middle of its own call stack.
    connection->deleteLater();
    emit connectionClosed(id);
}

void LoopbackHttpServer::handle(const HttpRequest& request, HttpResponder& responder) {
    if (handler_) {
        const Handler handler = handler_;  // the handler may replace itself
        handler(request, responder);
    } else {
        responder.respond(404, {{"Content-Type", "text/plain; charset=utf-8"}}, "Not Found\n");
    }
}

}  // namespace qd::test
