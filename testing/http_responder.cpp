#include "testing/http_responder.h"

#include "testing/http_connection.h"

#include <QTcpSocket>

namespace qd::test {

HttpResponder::HttpResponder(HttpConnection* connection, quint64 exchange)
    : connection_(connection), exchange_(exchange) {}

void HttpResponder::respond(int status, const HttpHeaderList& headers, const QByteArray& body) {
    if (connection_) {
        connection_->respond(exchange_, status, headers, body);
    }
}

void HttpResponder::writeHead(int status, const HttpHeaderList& headers) {
    if (connection_) {
        connection_->writeHead(exchange_, status, headers);
    }
}

void HttpResponder::writeChunk(const QByteArray& bytes) {
    if (connection_) {
        connection_->writeChunk(exchange_, bytes);
    }
}

void HttpResponder::end() {
    if (connection_) {
        connection_->end(exchange_);
    }
}

void HttpResponder::abort() {
    if (connection_ && connection_->owns(exchange_)) {
        connection_->abort();
    }
}

bool HttpResponder::isActive() const {
    return connection_ && connection_->owns(exchange_);
}

qint64 HttpResponder::bytesToWrite() const {
    return isActive() ? connection_->socket_->bytesToWrite() : 0;
}

bool HttpResponder::headSent() const {
    return isActive() && connection_->headSent_;
}

QObject* HttpResponder::context() const {
    return connection_.data();
}

}  // namespace qd::test
