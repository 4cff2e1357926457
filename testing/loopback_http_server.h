#pragma once

#include "testing/http_connection.h"
#include "testing/http_request.h"
#include "testing/http_responder.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;

namespace qd::test {

// A small HTTP/1.1 server on 127.0.0.1 for peers that stand in for remote services.
//
// Every request goes to the handler with a responder; the reply may be given at once or later,
// in chunks (see HttpResponder). Connections are kept alive between requests; replies leave in
// request order. Oversized head → 431, oversized body → 413, malformed request → 400; each closes
// the connection after the reply.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const HttpRequest&, HttpResponder&)>;

    // Listens on 127.0.0.1 at `port` (0: the OS picks one); throws framework::Error when it cannot.
    explicit LoopbackHttpServer(quint16 port = 0, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:PORT"
    QString baseUrl() const;

    // Without a handler every request is answered 404.
    void setHandler(Handler handler);
    // Apply to connections accepted afterwards.
    void setLimits(const HttpLimits& limits);
    const HttpLimits& limits() const { return limits_; }

    int connectionCount() const { return int(connections_.size()); }
    quint64 acceptedConnectionCount() const { return nextConnectionId_ - 1; }
    // Aborts every open connection (no reply, no orderly close).
    void dropConnections();

signals:
    void connectionAccepted(quint64 connectionId);
    void connectionClosed(quint64 connectionId);

private:
    void onNewConnection();
    void onConnectionClosed(quint64 id);
    void handle(const HttpRequest& request, HttpResponder& responder);

    QTcpServer* server_;
    Handler handler_;
    HttpLimits limits_;
    QHash<quint64, HttpConnection*> connections_;
    quint64 nextConnectionId_ = 1;
};

}  // namespace qd::test
