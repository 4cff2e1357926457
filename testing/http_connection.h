#pragma once

#include "testing/http_request.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class QTcpSocket;
class QTimer;

namespace qd::test {

class HttpResponder;

// Caps that keep a peer safe against oversized or hostile input.
struct HttpLimits {
    qsizetype maxHeaderBytes = 64 * 1024;      // request line plus header fields
    qint64 maxBodyBytes = 64LL * 1024 * 1024;  // de-chunked body
};

// One accepted HTTP/1.1 connection: parses requests one after another (keep-alive, pipelining),
// hands each to the handler and writes its reply. Requests that arrive while a reply is pending
// wait in the buffer, so replies always go out in request order.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const HttpRequest&, HttpResponder&)>;

    HttpConnection(QTcpSocket* socket, quint64 id, const HttpLimits& limits, Handler handler,
                   QObject* parent = nullptr);
    ~HttpConnection() override;

    quint64 id() const { return id_; }
    void abort();

signals:
    // The socket is gone; the owner deletes this object.
    void closed(quint64 id);

private:
    friend class HttpResponder;

    enum class Parse { Incomplete, Complete, Rejected };
    enum class BodyMode { None, Fixed, Chunked, CloseDelimited };

    void onReadyRead();
    void processBuffer();
    void scheduleProcessing();
    Parse parseRequest(HttpRequest& request, qsizetype& consumed);
    Parse parseChunkedBody(qsizetype start, QByteArray& body, qsizetype& end);
    void sendContinueIfExpected(const HttpRequest& request);
    void dispatch(HttpRequest request);
    void reject(int status);
    void startLingering();
    void onDisconnected();

    bool owns(quint64 exchange) const;
    void respond(quint64 exchange, int status, const HttpHeaderList& headers, const QByteArray& body);
    void writeHead(quint64 exchange, int status, const HttpHeaderList& headers);
    void writeChunk(quint64 exchange, const QByteArray& bytes);
    void end(quint64 exchange);
    void finishExchange();
    QByteArray headBytes(int status, HttpHeaderList headers, bool addLength, qint64 length) const;

    QTcpSocket* socket_;
    quint64 id_;
    const HttpLimits limits_;
    Handler handler_;
    QByteArray buffer_;

    quint64 exchange_ = 0;  // serial of the current request
    bool busy_ = false;     // a reply is pending
    bool headSent_ = false;
    bool headRequest_ = false;
    bool http10_ = false;
    bool closeAfterReply_ = false;
    bool continueSent_ = false;
    bool processingScheduled_ = false;
    bool lingering_ = false;  // rejected: drain input until the client closes
    BodyMode bodyMode_ = BodyMode::None;
    qint64 bodyRemaining_ = 0;
    QTimer* lingerTimer_ = nullptr;
};

}  // namespace qd::test
