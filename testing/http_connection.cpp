#include "testing/http_connection.h"

#include "framework/core/utf8_bytes.h"
#include "testing/http_responder.h"

#include <QHash>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <exception>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace qd::test {

namespace {

// How long a rejected connection keeps draining input so that the client can read the error reply
// before the close (closing on unread input makes the kernel reset the connection).
constexpr int kLingerMs = 2000;
// A chunk-size line longer than this is not a chunk-size line.
constexpr qsizetype kMaxChunkLine = 1024;

QByteArray reasonPhrase(int status) {
    static const QHash<int, QByteArray> phrases = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {304, "Not Modified"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {413, "Content Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Content"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
    };
    return phrases.value(status, "Status");
}

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isToken(QByteArrayView text) {
    static constexpr QByteArrayView separators = "()<>@,;:\\\"/[]?={} \t";
    if (text.isEmpty()) {
        return false;
    }
    for (const char c : text) {
        if (c <= 32 || c >= 127 || separators.contains(c)) {
            return false;
        }
    }
    return true;
}

bool hasConnectionToken(const HttpHeaderList& headers, QByteArrayView token) {
    for (const auto& [name, value] : headers) {
        if (!sameName(name, "Connection")) {
            continue;
        }
        for (const QByteArray& item : value.split(',')) {
            if (sameName(item.trimmed(), token)) {
                return true;
            }
        }
    }
    return false;
}

bool parseHexSize(QByteArrayView field, qint64& size) {
    if (field.isEmpty() || field.size() > 15) {
        return false;
    }
    size = 0;
    for (const char c : field) {
        const int digit = framework::hexDigitValue(c);
        if (digit < 0) {
            return false;
        }
        size = size * 16 + digit;
    }
    return true;
}

bool splitTarget(const QByteArray& target, HttpRequest& request) {
    QByteArray pathPart;
    QByteArray queryPart;
    if (target.startsWith('/')) {
        const qsizetype mark = target.indexOf('?');
        pathPart = mark < 0 ? target : target.left(mark);
        queryPart = mark < 0 ? QByteArray() : target.mid(mark + 1);
    } else if (target.startsWith("http://") || target.startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
        if (!url.isValid()) {
            return false;
        }
        pathPart = url.path(QUrl::FullyEncoded).toUtf8();
        queryPart = url.query(QUrl::FullyEncoded).toUtf8();
        if (pathPart.isEmpty()) {
            pathPart = "/";
        }
    } else if (target == "*") {
        pathPart = target;
    } else {
        return false;
    }
    request.path = QUrl::fromPercentEncoding(pathPart);
    request.query = QUrlQuery(QString::fromUtf8(queryPart));
    return true;
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, quint64 id, const HttpLimits& limits, Handler handler,
                               QObject* parent)
    : QObject(parent), socket_(socket), id_(id), limits_(limits), handler_(std::move(handler)) {
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
    if (socket_->bytesAvailable() > 0) {
        scheduleProcessing();
    }
}

HttpConnection::~HttpConnection() {
    socket_->disconnect(this);
    socket_->abort();
}

void HttpConnection::abort() {
    socket_->abort();
}

void HttpConnection::onDisconnected() {
    if (lingerTimer_ != nullptr) {
        lingerTimer_->stop();
    }
    emit closed(id_);
}

void HttpConnection::onReadyRead() {
    buffer_.append(socket_->readAll());
    if (lingering_) {
        buffer_.clear();
        return;
    }
    // Chunk framing may double a body's size; anything beyond that is abuse.
    const qint64 cap = limits_.maxHeaderBytes + 2 * limits_.maxBodyBytes + 64 * 1024;
    if (buffer_.size() > cap) {
        if (busy_) {
            abort();
        } else {
            reject(413);
        }
        return;
    }
    if (!busy_) {
        processBuffer();
    }
}

void HttpConnection::scheduleProcessing() {
    if (processingScheduled_) {
        return;
    }
    processingScheduled_ = true;
    QMetaObject::invokeMethod(this, &HttpConnection::processBuffer, Qt::QueuedConnection);
}

void HttpConnection::processBuffer() {
    processingScheduled_ = false;
    if (socket_->bytesAvailable() > 0) {
        buffer_.append(socket_->readAll());
    }
    while (!busy_ && !lingering_ && !closeAfterReply_ &&
           socket_->state() == QAbstractSocket::ConnectedState) {
        HttpRequest request;
        qsizetype consumed = 0;
        if (parseRequest(request, consumed) != Parse::Complete) {
            return;
        }
        buffer_.remove(0, consumed);
        dispatch(std::move(request));
    }
}

HttpConnection::Parse HttpConnection::parseRequest(HttpRequest& request, qsizetype& consumed) {
    // Empty lines before a request line are allowed and ignored.
    qsizetype start = 0;
    while (buffer_.mid(start, 2) == "\r\n") {
        start += 2;
    }
    if (start > 0) {
        buffer_.remove(0, start);
    }
    const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
    if ((headerEnd < 0 && buffer_.size() > limits_.maxHeaderBytes) ||
        headerEnd + 4 > limits_.maxHeaderBytes) {
        reject(431);
        return Parse::Rejected;
    }
    if (headerEnd < 0) {
        return Parse::Incomplete;
    }

    const QList<QByteArray> lines = buffer_.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine =
        lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[2].startsWith("HTTP/")) {
        reject(400);
        return Parse::Rejected;
    }
    if (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0") {
        reject(505);
        return Parse::Rejected;
    }
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    if (!splitTarget(request.target, request)) {
        reject(400);
        return Parse::Rejected;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype colon = line.indexOf(':');
        // Obsolete line folding (a leading blank) is refused, as RFC 9112 allows.
        if (colon <= 0 || !isToken(line.left(colon))) {
            reject(400);
            return Parse::Rejected;
        }
        request.headers.emplaceBack(line.left(colon), line.mid(colon + 1).trimmed());
    }
    request.connectionId = id_;

    const qsizetype bodyStart = headerEnd + 4;
    const QList<QByteArray> encodings = request.headerValues("Transfer-Encoding");
    const QList<QByteArray> lengths = request.headerValues("Content-Length");
    if (!encodings.isEmpty()) {
        // Both framings at once is the classic request-smuggling shape.
        if (!lengths.isEmpty() || !encodings.last().trimmed().toLower().endsWith("chunked")) {
            reject(400);
            return Parse::Rejected;
        }
        qsizetype end = 0;
        const Parse parsed = parseChunkedBody(bodyStart, request.body, end);
        if (parsed == Parse::Incomplete) {
            sendContinueIfExpected(request);
        }
        if (parsed != Parse::Complete) {
            return parsed;
        }
        consumed = end;
    } else {
        qint64 length = 0;
        for (const QByteArray& value : lengths) {
            bool ok = false;
            const qint64 parsed = value.trimmed().toLongLong(&ok);
            if (!ok || parsed < 0 || (length != 0 && parsed != length)) {
                reject(400);
                return Parse::Rejected;
            }
            length = parsed;
        }
        if (length > limits_.maxBodyBytes) {
            reject(413);
            return Parse::Rejected;
        }
        if (buffer_.size() - bodyStart < length) {
            sendContinueIfExpected(request);
            return Parse::Incomplete;
        }
        request.body = buffer_.mid(bodyStart, length);
        consumed = bodyStart + length;
    }

    continueSent_ = false;
    closeAfterReply_ = request.version == "HTTP/1.0" ? !hasConnectionToken(request.headers, "keep-alive")
                                                     : hasConnectionToken(request.headers, "close");
    return Parse::Complete;
}

void HttpConnection::sendContinueIfExpected(const HttpRequest& request) {
    if (!continueSent_ && sameName(request.header("Expect"), "100-continue")) {
        continueSent_ = true;
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        socket_->flush();
    }
}

HttpConnection::Parse HttpConnection::parseChunkedBody(qsizetype start, QByteArray& body, qsizetype& end) {
    qsizetype pos = start;
    body.clear();
    while (true) {
        const qsizetype lineEnd = buffer_.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            if (buffer_.size() - pos > kMaxChunkLine) {
                reject(400);
                return Parse::Rejected;
            }
            return Parse::Incomplete;
        }
        QByteArrayView sizeField = QByteArrayView(buffer_).sliced(pos, lineEnd - pos);
        if (const qsizetype ext = sizeField.indexOf(';'); ext >= 0) {
            sizeField = sizeField.first(ext);
        }
        qint64 size = 0;
        if (!parseHexSize(sizeField.trimmed(), size)) {
            reject(400);
            return Parse::Rejected;
        }
        if (body.size() + size > limits_.maxBodyBytes) {
            reject(413);
            return Parse::Rejected;
        }
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailer fields are read and dropped up to the empty line.
            while (true) {
                const qsizetype trailerEnd = buffer_.indexOf("\r\n", pos);
                if (trailerEnd < 0) {
                    return Parse::Incomplete;
                }
                if (trailerEnd == pos) {
                    end = pos + 2;
                    return Parse::Complete;
                }
                pos = trailerEnd + 2;
            }
        }
        if (buffer_.size() < pos + size + 2) {
            return Parse::Incomplete;
        }
        if (QByteArrayView(buffer_).sliced(pos + size, 2) != "\r\n") {
            reject(400);
            return Parse::Rejected;
        }
        body.append(buffer_.constData() + pos, size);
        pos += size + 2;
    }
}

void HttpConnection::dispatch(HttpRequest request) {
    ++exchange_;
    busy_ = true;
    headSent_ = false;
    bodyMode_ = BodyMode::None;
    headRequest_ = request.method == "HEAD";
    http10_ = request.version == "HTTP/1.0";
    const quint64 exchange = exchange_;
    HttpResponder responder(this, exchange);
    QPointer<HttpConnection> self(this);
    try {
        handler_(request, responder);
    } catch (const std::exception& error) {
        // A throwing handler must not unwind through the event loop.
        qWarning("loopback HTTP handler failed: %s", error.what());
        if (self && owns(exchange)) {
            if (headSent_) {
                abort();
            } else {
                respond(exchange, 500, {{"Content-Type", "text/plain; charset=utf-8"}}, error.what());
            }
        }
    }
}

void HttpConnection::reject(int status) {
    const QByteArray body = reasonPhrase(status) + '\n';
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                   "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket_->flush();
    startLingering();
}

void HttpConnection::startLingering() {
    lingering_ = true;
    buffer_.clear();
    // Once the error reply is out, end our side so the client sees the end at once; its input is
    // still drained until it closes (or the linger time runs out).
    auto endOutput = [this] {
        if (socket_->bytesToWrite() > 0) {
            return;
        }
#ifdef Q_OS_UNIX
        ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
#else
        socket_->disconnectFromHost();
#endif
    };
    connect(socket_, &QTcpSocket::bytesWritten, this, endOutput);
    endOutput();
    if (lingerTimer_ == nullptr) {
        lingerTimer_ = new QTimer(this);
        lingerTimer_->setSingleShot(true);
        connect(lingerTimer_, &QTimer::timeout, this, &HttpConnection::abort);
    }
    lingerTimer_->start(kLingerMs);
}

bool HttpConnection::owns(quint64 exchange) const {
    return busy_ && exchange == exchange_ && !lingering_ &&
           socket_->state() == QAbstractSocket::ConnectedState;
}

QByteArray HttpConnection::headBytes(int status, HttpHeaderList headers, bool addLength,
                                     qint64 length) const {
    bool hasLength = false;
    bool hasConnection = false;
    for (const auto& [name, value] : headers) {
        hasLength = hasLength || sameName(name, "Content-Length");
        hasConnection = hasConnection || sameName(name, "Connection");
    }
    if (addLength && !hasLength) {
        headers.emplaceBack("Content-Length", QByteArray::number(length));
    }
    if (closeAfterReply_ && !hasConnection) {
        headers.emplaceBack("Connection", "close");
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    return head;
}

void HttpConnection::respond(quint64 exchange, int status, const HttpHeaderList& headers,
                             const QByteArray& body) {
    if (!owns(exchange) || headSent_) {
        return;
    }
    closeAfterReply_ = closeAfterReply_ || hasConnectionToken(headers, "close");
    const bool bodyless = status < 200 || status == 204 || status == 304;
    socket_->write(headBytes(status, headers, !bodyless, body.size()));
    if (!bodyless && !headRequest_) {
        socket_->write(body);
    }
    socket_->flush();
    finishExchange();
}

void HttpConnection::writeHead(quint64 exchange, int status, const HttpHeaderList& headers) {
    if (!owns(exchange) || headSent_) {
        return;
    }
    closeAfterReply_ = closeAfterReply_ || hasConnectionToken(headers, "close");
    HttpHeaderList all = headers;
    bodyMode_ = BodyMode::Chunked;
    for (const auto& [name, value] : headers) {
        if (sameName(name, "Content-Length")) {
            bodyMode_ = BodyMode::Fixed;
            bodyRemaining_ = value.trimmed().toLongLong();
        }
    }
    if (bodyMode_ == BodyMode::Chunked && http10_) {
        bodyMode_ = BodyMode::CloseDelimited;
        closeAfterReply_ = true;
    } else if (bodyMode_ == BodyMode::Chunked) {
        all.emplaceBack("Transfer-Encoding", "chunked");
    }
    if (headRequest_) {
        bodyMode_ = BodyMode::None;
    }
    socket_->write(headBytes(status, all, false, 0));
    socket_->flush();
    headSent_ = true;
}

void HttpConnection::writeChunk(quint64 exchange, const QByteArray& bytes) {
    // An empty chunk would end a chunked body early.
    if (!owns(exchange) || !headSent_ || bytes.isEmpty()) {
        return;
    }
    switch (bodyMode_) {
        case BodyMode::None:
            return;
        case BodyMode::Chunked:
            socket_->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
            break;
        case BodyMode::Fixed:
            bodyRemaining_ -= bytes.size();
            socket_->write(bytes);
            break;
        case BodyMode::CloseDelimited:
            socket_->write(bytes);
            break;
    }
    socket_->flush();
}

void HttpConnection::end(quint64 exchange) {
    if (!owns(exchange)) {
        return;
    }
    if (!headSent_) {
        writeHead(exchange, 200, {});
    }
    if (bodyMode_ == BodyMode::Chunked) {
        socket_->write("0\r\n\r\n");
        socket_->flush();
    } else if (bodyMode_ == BodyMode::Fixed && bodyRemaining_ != 0) {
        // The body does not match its announced length: only a close tells the client.
        closeAfterReply_ = true;
    }
    finishExchange();
}

void HttpConnection::finishExchange() {
    busy_ = false;
    headSent_ = false;
    bodyMode_ = BodyMode::None;
    if (closeAfterReply_) {
        socket_->disconnectFromHost();
    } else {
        scheduleProcessing();
    }
}

}  // namespace qd::test
