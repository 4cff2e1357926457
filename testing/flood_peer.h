#pragma once

#include "testing/loopback_http_server.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace qd::test {

// A peer whose replies are longer than any reader should hold: for checks that a reader stops at
// its limit, holds nothing past it and closes the connection. Every request is answered with the
// status and content type given, then with body bytes as fast as the client takes them (a new
// piece only while little waits in the socket, so the peer itself holds little), until the client
// goes or `bodyBytes` have gone out; then the reply ends properly.
class FloodPeer : public QObject {
    Q_OBJECT

public:
    // Stands for "endless": a reader that does not stop gets this much before the reply ends, so
    // a broken reader fails its test instead of hanging it.
    static constexpr qint64 kEndless = 512LL * 1024 * 1024;

    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        qint64 bodyBytes = kEndless;
        // Sent as Content-Length when set (it need not match the body); without it the body is
        // chunked.
        std::optional<qint64> announcedLength;
    };

    explicit FloodPeer(Reply reply, QObject* parent = nullptr);

    // "http://127.0.0.1:PORT"
    QString baseUrl() const { return server_.baseUrl(); }
    QString url(const QString& path) const { return baseUrl() + path; }

    int requestCount() const { return requests_; }
    // Body bytes written to every client so far.
    qint64 bytesSent() const { return sent_; }
    // Connections the clients still hold open.
    int openConnections() const { return server_.connectionCount(); }

private:
    void pump(HttpResponder responder, qint64 remaining);

    LoopbackHttpServer server_;
    Reply reply_;
    QByteArray piece_;
    int requests_ = 0;
    qint64 sent_ = 0;
};

}  // namespace qd::test
