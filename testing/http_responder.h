#pragma once

#include "testing/http_request.h"

#include <QByteArray>
#include <QPointer>

class QObject;

namespace qd::test {

class HttpConnection;

// Handle to the reply of one request; cheap to copy, all copies refer to the same exchange.
//
// Answer at once with `respond`, or stream with `writeHead`, any number of `writeChunk` and `end`.
// A streamed reply uses chunked transfer coding, unless the head names a Content-Length (then the
// chunks are written raw and must add up to it) or the request was HTTP/1.0 (then the body ends
// when the connection closes). Once the exchange is finished or the client has gone, every call
// is a no-op, so a delayed or stalled reply needs no cleanup of its own.
class HttpResponder {
public:
    HttpResponder() = default;

    void respond(int status, const HttpHeaderList& headers = {}, const QByteArray& body = {});
    void writeHead(int status, const HttpHeaderList& headers = {});
    void writeChunk(const QByteArray& bytes);
    void end();
    // Drops the connection without (the rest of) a reply.
    void abort();

    // Whether the client is still connected and this exchange is not finished.
    bool isActive() const;
    // Bytes written and not yet taken by the network stack: a peer that writes only while this is
    // small sends as fast as the client reads, and holds little itself.
    qint64 bytesToWrite() const;
    bool headSent() const;
    // An object that lives exactly as long as the connection: a context for timers and lambdas.
    QObject* context() const;

private:
    friend class HttpConnection;
    HttpResponder(HttpConnection* connection, quint64 exchange);

    QPointer<HttpConnection> connection_;
    quint64 exchange_ = 0;
};

}  // namespace qd::test
