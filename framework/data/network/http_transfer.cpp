#include "framework/data/network/http_transfer.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/worker.h"
#include "framework/data/network/dio_exception.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QMetaObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <array>
#include <coroutine>
#include <memory>
#include <utility>

namespace qd::framework {

namespace {

using std::chrono::milliseconds;

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// What the signal handlers of one exchange share with it.
struct TransferState {
    enum class Phase { Connecting, Sending, Receiving };

    QPointer<QNetworkReply> reply;
    Clock* clock = nullptr;
    TransferTimeouts timeouts;
    Phase phase = Phase::Connecting;
    TimerHandle timer;
    std::optional<DioExceptionType> timedOut;
    milliseconds timedOutAfter{0};
    QSaveFile* sink = nullptr;
    std::optional<IoError> writeError;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
    // The body of a reply held in memory, read as it arrives, and its limit (below 0: the body is
    // not collected here). Past the limit the exchange is aborted and nothing is kept.
    QByteArray body;
    qint64 bodyLimit = -1;
    bool bodyTooLarge = false;
};

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

bool isRedirect(int status) {
    return status >= 300 && status < 400;
}

// Arms the one timer of the exchange; it aborts the reply when it fires. The abort is queued so
// that the exchange never ends inside the timer's own callback.
void arm(const std::shared_ptr<TransferState>& state, std::optional<milliseconds> limit,
         DioExceptionType type) {
    state->timer.cancel();
    if (!limit || !state->reply) {
        return;
    }
    std::weak_ptr<TransferState> weak = state;
    state->timer = state->clock->callAfter(int(limit->count()), state->reply, [weak, type, limit] {
        const auto state = weak.lock();
        if (!state || !state->reply || state->timedOut) {
            return;
        }
        state->timedOut = type;
        state->timedOutAfter = *limit;
        QMetaObject::invokeMethod(state->reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
}

void enterReceiving(const std::shared_ptr<TransferState>& state) {
    state->phase = TransferState::Phase::Receiving;
    arm(state, state->timeouts.receive, DioExceptionType::ReceiveTimeout);
}

int statusOf(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

void writeToSink(const std::shared_ptr<TransferState>& state) {
    QNetworkReply* reply = state->reply;
    if (!state->sink || !reply || !reply->isOpen() || state->writeError || !isSuccess(statusOf(*reply))) {
        return;
    }
    const QByteArray chunk = reply->readAll();
    if (state->sink->write(chunk) != chunk.size()) {
        state->writeError.emplace(
            QStringLiteral("Could not write the download: ") + state->sink->errorString(),
            state->sink->fileName());
        reply->abort();
    }
}

bool collectsBody(const TransferState& state) {
    return !state.sink && state.bodyLimit >= 0 && !state.bodyTooLarge && state.reply;
}

// Drops what came of the body and ends the exchange from the event loop, never inside the
// reply's own signal.
void refuseBody(const std::shared_ptr<TransferState>& state) {
    state->bodyTooLarge = true;
    state->body = QByteArray();
    state->timer.cancel();
    QMetaObject::invokeMethod(state->reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void collectBody(const std::shared_ptr<TransferState>& state) {
    QNetworkReply* reply = state->reply;
    if (!collectsBody(*state) || !reply->isOpen()) {
        return;
    }
    const qint64 available = reply->bytesAvailable();
    if (available <= 0) {
        return;
    }
    if (state->body.size() + available > state->bodyLimit) {
        refuseBody(state);
        return;
    }
    state->body += reply->read(available);
}

// A body announced longer than the limit is refused before any of it is read.
void checkAnnouncedLength(const std::shared_ptr<TransferState>& state) {
    QNetworkReply* reply = state->reply;
    if (!collectsBody(*state) || isRedirect(statusOf(*reply))) {
        return;
    }
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > state->bodyLimit) {
        refuseBody(state);
    }
}

// Limits what the network thread hands over before the reader takes it. A request with a body
// (an upload, a model request) is started from the event loop, after send() returns, and a size set
// before that start never reaches the network thread: the body would then be taken in as fast as the
// peer sends it, with readyRead held back while more keeps coming. So the size is set now, for a
// request already started, and once more from the event loop, which runs after the queued start.
void limitReadBuffer(QNetworkReply* reply, qint64 size) {
    reply->setReadBufferSize(size);
    QMetaObject::invokeMethod(
        reply, [reply, size] { reply->setReadBufferSize(size); }, Qt::QueuedConnection);
}

void watch(const std::shared_ptr<TransferState>& state) {
    QNetworkReply* reply = state->reply;
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [state](qint64 sent, qint64 total) {
        if (sent <= 0) {
            return;
        }
        if (state->phase == TransferState::Phase::Connecting) {
            state->phase = TransferState::Phase::Sending;
        }
        if (state->phase == TransferState::Phase::Sending) {
            arm(state, state->timeouts.send, DioExceptionType::SendTimeout);
        }
        if (state->onSendProgress) {
            state->onSendProgress(sent, total > 0 ? total : -1);
        }
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [state] { enterReceiving(state); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [state] {
        if (state->phase != TransferState::Phase::Receiving) {
            enterReceiving(state);
        }
        checkAnnouncedLength(state);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [state] {
        if (state->bodyTooLarge) {
            return;
        }
        enterReceiving(state);
        writeToSink(state);
        collectBody(state);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [state](qint64 received, qint64 total) {
        if (state->onReceiveProgress) {
            state->onReceiveProgress(received, total);
        }
    });
}

QByteArray quotedFormValue(const QString& value) {
    QByteArray bytes = value.toUtf8();
    bytes.replace("\r", "%0D").replace("\n", "%0A").replace("\"", "%22");
    return '"' + bytes + '"';
}

QHttpPart textPart(const char* name, const QString& value) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + QByteArray(name) + '"');
    part.setBody(value.toUtf8());
    return part;
}

// The file first, then its name, the "path" field and the form's content type as a text field.
// "path" carries the base name as well: the local folder (the user's name, their folders) stays on
// this machine; the backend stores the upload under a name of its own.
std::unique_ptr<QHttpMultiPart> buildForm(const RequestBody& body) {
    auto file = std::make_unique<QFile>(body.filePath());
    if (!file->open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Could not open the file to upload: ") + file->errorString(),
                      body.filePath());
    }
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    form->setBoundary(body.boundary());
    QHttpPart filePart;
    filePart.setRawHeader("Content-Disposition",
                          "form-data; name=\"file\"; filename=" +
                              quotedFormValue(RequestBody::uploadFileName(body.filePath())));
    filePart.setRawHeader("Content-Type", "application/octet-stream");
    filePart.setBodyDevice(file.get());
    file.release()->setParent(form.get());
    form->append(filePart);
    const QString fileName = RequestBody::uploadFileName(body.filePath());
    form->append(textPart("fileName", fileName));
    form->append(textPart("path", fileName));
    form->append(textPart("Content-Type", QStringLiteral("multipart/form-data")));
    return form;
}

// Headers that carry a credential: the session token, bearer keys and the Anthropic key header.
bool carriesCredential(const HttpHeaders& headers) {
    return headers.contains("token") || headers.contains("authorization") || headers.contains("x-api-key");
}

QNetworkRequest networkRequestFor(const RequestOptions& request) {
    QNetworkRequest out(request.uri);
    for (const auto& [name, value] : request.headers.fields()) {
        out.setRawHeader(name, value);
    }
    // A redirect must not carry a credential to another host.
    if (carriesCredential(request.headers)) {
        out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    return out;
}

// Every exchange sent and not yet destroyed, for unfinished() and abortUnfinished().
struct LiveReplies {
    QMutex mutex;
    QSet<QNetworkReply*> replies;
};

LiveReplies& liveReplies() {
    static LiveReplies live;
    return live;
}

QNetworkReply* track(QNetworkReply* reply) {
    {
        const QMutexLocker lock(&liveReplies().mutex);
        liveReplies().replies.insert(reply);
    }
    QObject::connect(reply, &QObject::destroyed, [reply] {
        const QMutexLocker lock(&liveReplies().mutex);
        liveReplies().replies.remove(reply);
    });
    return reply;
}

QNetworkReply* sendUntracked(QNetworkAccessManager* manager, const QNetworkRequest& networkRequest,
                             const RequestOptions& request) {
    if (request.body.kind() == RequestBody::Kind::MultipartFile) {
        std::unique_ptr<QHttpMultiPart> form = buildForm(request.body);
        QNetworkReply* reply = manager->sendCustomRequest(networkRequest, request.method, form.get());
        form.release()->setParent(reply);
        return reply;
    }
    const QByteArray bytes = request.body.encoded();
    if (request.method == "GET" && request.body.kind() == RequestBody::Kind::None) {
        return manager->get(networkRequest);
    }
    return manager->sendCustomRequest(networkRequest, request.method, bytes);
}

QNetworkReply* send(QNetworkAccessManager* manager, const QNetworkRequest& networkRequest,
                    const RequestOptions& request) {
    return track(sendUntracked(manager, networkRequest, request));
}

QString timeoutMessage(DioExceptionType type, milliseconds limit) {
    const QString ms = QString::number(limit.count());
    switch (type) {
        case DioExceptionType::ConnectionTimeout:
            return QStringLiteral("The request connection took longer than %1 ms and it was aborted.")
                .arg(ms);
        case DioExceptionType::SendTimeout:
            return QStringLiteral("The request took longer than %1 ms to send data.").arg(ms);
        default:
            return QStringLiteral("The request took longer than %1 ms to receive data.").arg(ms);
    }
}

// The reply came with an HTTP status that is not a success (a redirect to another host that was
// not followed counts among them).
bool isHttpStatusError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::InsecureRedirectError || (code >= 401 && code <= 499);
}

DioExceptionType transportFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
            return DioExceptionType::ConnectionError;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return DioExceptionType::ConnectionTimeout;
        case QNetworkReply::SslHandshakeFailedError:
            return DioExceptionType::BadCertificate;
        case QNetworkReply::OperationCanceledError:
            return DioExceptionType::Cancel;
        default:
            return DioExceptionType::Unknown;
    }
}

Json decode(const QByteArray& body, ResponseType type, const RequestSummary& request) {
    if (type == ResponseType::Json && !body.isEmpty()) {
        JsonParseFailure failure;
        Json parsed = parseJson(QByteArrayView(body), &failure);
        if (!parsed.is_discarded()) {
            return parsed;
        }
        // Held as text it would pass as a reply; a value this deep is refused like a broken reply.
        if (failure.kind == JsonParseFailure::Kind::TooDeep) {
            throw DioException(DioExceptionType::Unknown, request, failure.describe());
        }
    }
    return Json(std::string(body.constData(), std::size_t(body.size())));
}

// Bodies from this size on are parsed on the thread pool: a reply of many megabytes would hold the
// UI thread for as long as its parse takes.
constexpr qsizetype kDecodeOffThreadBytes = qsizetype(1) << 20;

// decode() on the thread pool; its failure reaches the caller unchanged. A plain function returning
// the task: g++ 12 destroys temporaries of a co_await expression twice.
QCoro::Task<Json> decodeOffThread(QByteArray body, ResponseType type, RequestSummary request) {
    return runInWorker<Json>([body = std::move(body), type, request = std::move(request)] {
        return decode(body, type, request);
    });
}

HttpHeaders headersOf(const QNetworkReply& reply) {
    HttpHeaders headers;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        headers.set(name, value);
    }
    return headers;
}

// Resumes the awaiting coroutine at the reply's next sign of progress: a head, bytes to read,
// its end or its destruction.
class ReplyProgress {
public:
    explicit ReplyProgress(QNetworkReply* reply) : reply_(reply) {}
    ~ReplyProgress() { disconnectAll(); }
    // Moved only before it is awaited (the coroutine machinery may move it into place).
    ReplyProgress(ReplyProgress&& other) noexcept : reply_(other.reply_) {}
    ReplyProgress& operator=(ReplyProgress&&) = delete;

    bool await_ready() const noexcept { return !reply_ || reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) {
        const auto resume = [this, handle] {
            if (resumed_) {
                return;
            }
            resumed_ = true;
            disconnectAll();
            handle.resume();
        };
        QNetworkReply* reply = reply_;
        connections_ = {QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, resume),
                        QObject::connect(reply, &QNetworkReply::readyRead, reply, resume),
                        QObject::connect(reply, &QNetworkReply::finished, reply, resume),
                        QObject::connect(reply, &QObject::destroyed, reply, resume)};
    }
    void await_resume() const noexcept {}

private:
    void disconnectAll() {
        for (QMetaObject::Connection& connection : connections_) {
            QObject::disconnect(connection);
        }
    }

    QPointer<QNetworkReply> reply_;
    std::array<QMetaObject::Connection, 4> connections_;
    bool resumed_ = false;
};

// Bytes a streamed reply holds for a reader that does not read; beyond that the sender waits.
constexpr qint64 kStreamReadBuffer = 256 * 1024;

}  // namespace

int HttpTransfer::unfinished() {
    const QMutexLocker lock(&liveReplies().mutex);
    return int(std::count_if(liveReplies().replies.cbegin(), liveReplies().replies.cend(),
                             [](const QNetworkReply* reply) { return reply->isRunning(); }));
}

void HttpTransfer::abortUnfinished() {
    QList<QPointer<QNetworkReply>> running;
    {
        const QMutexLocker lock(&liveReplies().mutex);
        for (QNetworkReply* reply : std::as_const(liveReplies().replies)) {
            if (reply->isRunning() && reply->thread() == QThread::currentThread()) {
                running << reply;
            }
        }
    }
    // Outside the lock: an abort resumes its waiter, which may send or drop other exchanges.
    for (const QPointer<QNetworkReply>& reply : running) {
        if (reply && reply->isRunning()) {
            reply->abort();
        }
    }
}

DioException HttpTransfer::bodyTooLarge(const RequestSummary& request, qint64 limit,
                                        std::optional<int> statusCode) {
    const QString message = bodyTooLargeMessage(limit);
    return DioException(DioExceptionType::Unknown, request, message, statusCode, message);
}

QString HttpTransfer::bodyTooLargeMessage(qint64 limit) {
    return QStringLiteral("The reply body is larger than the limit of %1 bytes").arg(limit);
}

QCoro::Task<HttpResponse> HttpTransfer::run(QNetworkAccessManager* manager, Clock* clock,
                                            RequestOptions request, TransferTimeouts timeouts,
                                            qint64 maxBodyBytes) {
    std::unique_ptr<QSaveFile> sink;
    if (request.responseType == ResponseType::Stream) {
        sink = std::make_unique<QSaveFile>(request.savePath);
        if (!sink->open(QIODevice::WriteOnly)) {
            throw IoError(QStringLiteral("Could not open the download target: ") + sink->errorString(),
                          request.savePath);
        }
    }

    const QNetworkRequest networkRequest = networkRequestFor(request);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(send(manager, networkRequest, request));
    // The body is taken as it arrives; the sender waits while it is not.
    limitReadBuffer(reply.get(), kStreamReadBuffer);

    auto state = std::make_shared<TransferState>();
    state->reply = reply.get();
    state->clock = clock;
    state->timeouts = timeouts;
    state->sink = sink.get();
    state->bodyLimit = std::max<qint64>(0, maxBodyBytes);
    state->onSendProgress = request.onSendProgress;
    state->onReceiveProgress = request.onReceiveProgress;
    watch(state);
    arm(state, timeouts.connect, DioExceptionType::ConnectionTimeout);

    co_await reply.get();

    writeToSink(state);
    collectBody(state);
    state->timer.cancel();
    state->sink = nullptr;

    const RequestSummary summary = request.summary();
    if (state->writeError) {
        throw *state->writeError;
    }
    if (state->bodyTooLarge) {
        const int status = statusOf(*reply);
        throw bodyTooLarge(summary, state->bodyLimit, status > 0 ? std::optional<int>(status) : std::nullopt);
    }
    if (state->timedOut) {
        throw DioException(*state->timedOut, summary, timeoutMessage(*state->timedOut, state->timedOutAfter));
    }
    const QNetworkReply::NetworkError error = reply->error();
    const int status = statusOf(*reply);
    if (status > 0 && (error == QNetworkReply::NoError || isHttpStatusError(error))) {
        if (!isSuccess(status) || error != QNetworkReply::NoError) {
            throw DioException(
                DioExceptionType::BadResponse, summary,
                QStringLiteral("The request returned an invalid status code of %1").arg(status), status,
                reply->errorString());
        }
        HttpResponse response;
        response.statusCode = status;
        response.headers = headersOf(*reply);
        if (sink) {
            if (!sink->commit()) {
                throw IoError(QStringLiteral("Could not save the download: ") + sink->errorString(),
                              request.savePath);
            }
        } else {
            QByteArray body = std::exchange(state->body, QByteArray());
            if (body.size() >= kDecodeOffThreadBytes && request.responseType == ResponseType::Json) {
                QCoro::Task<Json> decoding = decodeOffThread(std::move(body), request.responseType, summary);
                response.data = co_await std::move(decoding);
            } else {
                response.data = decode(body, request.responseType, summary);
            }
        }
        co_return response;
    }
    const DioExceptionType type =
        error == QNetworkReply::NoError ? DioExceptionType::Unknown : transportFailure(error);
    throw DioException(type, summary, reply->errorString(), std::nullopt, reply->errorString());
}

struct HttpReplyStream::Private {
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    std::shared_ptr<TransferState> state;
    RequestSummary summary;
    int status = 0;
    HttpHeaders headers;
    qint64 received = 0;
    // The body's announced length, when the bytes read can be held against it (no encoding).
    std::optional<qint64> announcedLength;

    ~Private() {
        if (state) {
            state->timer.cancel();
        }
        if (reply && !reply->isFinished()) {
            reply->abort();
        }
    }

    // The failure that ended the exchange, if any. Statuses that are not a success are no failure
    // here: the caller reads them from the head.
    std::optional<DioException> failure() const {
        if (state->timedOut) {
            return DioException(*state->timedOut, summary,
                                timeoutMessage(*state->timedOut, state->timedOutAfter));
        }
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::NoError || (statusOf(*reply) > 0 && isHttpStatusError(error))) {
            return std::nullopt;
        }
        return DioException(transportFailure(error), summary, reply->errorString(), std::nullopt,
                            reply->errorString());
    }

    // The exchange ended without a failure of its own, but the connection closed before the
    // announced length came in (the network layer can report such an end as a clean one).
    std::optional<DioException> shortBody() const {
        if (!announcedLength || received >= *announcedLength) {
            return std::nullopt;
        }
        const QString message = QStringLiteral("Connection closed after %1 of %2 bytes of the body")
                                    .arg(received)
                                    .arg(*announcedLength);
        return DioException(DioExceptionType::ConnectionError, summary, message, std::nullopt, message);
    }
};

HttpReplyStream::HttpReplyStream(std::unique_ptr<Private> d) : d_(std::move(d)) {}

HttpReplyStream::~HttpReplyStream() = default;

int HttpReplyStream::statusCode() const {
    return d_->status;
}

bool HttpReplyStream::isSuccess() const {
    return qd::framework::isSuccess(d_->status);
}

const HttpHeaders& HttpReplyStream::headers() const {
    return d_->headers;
}

const RequestSummary& HttpReplyStream::request() const {
    return d_->summary;
}

void HttpReplyStream::abort() {
    if (!d_->reply->isFinished()) {
        QMetaObject::invokeMethod(d_->reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

HttpReplyStream::NextPiece HttpReplyStream::next() {
    return NextPiece(d_.get());
}

QCoro::Task<QByteArray> HttpReplyStream::readAll(qint64 limit) {
    if (d_->announcedLength && *d_->announcedLength > limit) {
        abort();
        throw HttpTransfer::bodyTooLarge(d_->summary, limit, d_->status);
    }
    QByteArray body;
    while (std::optional<QByteArray> piece = co_await next()) {
        if (body.size() + piece->size() > limit) {
            abort();
            throw HttpTransfer::bodyTooLarge(d_->summary, limit, d_->status);
        }
        body += *piece;
    }
    co_return body;
}

HttpReplyStream::NextPiece::NextPiece(Private* d) : d_(d) {
    if (!d_->reply->isFinished()) {
        enterReceiving(d_->state);  // the reader has caught up; the pause counts from now
    }
}

HttpReplyStream::NextPiece::~NextPiece() {
    disconnectAll();
}

void HttpReplyStream::NextPiece::disconnectAll() {
    for (QMetaObject::Connection& connection : connections_) {
        QObject::disconnect(connection);
    }
}

bool HttpReplyStream::NextPiece::await_ready() const noexcept {
    const QNetworkReply* reply = d_->reply.get();
    return reply->isFinished() || (reply->isOpen() && reply->bytesAvailable() > 0);
}

void HttpReplyStream::NextPiece::await_suspend(std::coroutine_handle<> handle) {
    QNetworkReply* reply = d_->reply.get();
    const auto resume = [this, handle] {
        if (resumed_ || !await_ready()) {
            return;
        }
        resumed_ = true;
        disconnectAll();
        handle.resume();
    };
    connections_ = {QObject::connect(reply, &QNetworkReply::readyRead, reply, resume),
                    QObject::connect(reply, &QNetworkReply::finished, reply, resume),
                    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, resume)};
}

std::optional<QByteArray> HttpReplyStream::NextPiece::await_resume() {
    QNetworkReply* reply = d_->reply.get();
    if (reply->isOpen() && reply->bytesAvailable() > 0) {
        QByteArray piece = reply->readAll();
        d_->received += piece.size();
        return piece;
    }
    d_->state->timer.cancel();
    if (std::optional<DioException> failure = d_->failure()) {
        throw *failure;
    }
    if (std::optional<DioException> failure = d_->shortBody()) {
        throw *failure;
    }
    return std::nullopt;
}

QCoro::Task<std::unique_ptr<HttpReplyStream>> HttpTransfer::open(QNetworkAccessManager* manager, Clock* clock,
                                                                 RequestOptions request,
                                                                 TransferTimeouts timeouts) {
    const QNetworkRequest networkRequest = networkRequestFor(request);
    auto d = std::make_unique<HttpReplyStream::Private>();
    d->reply.reset(send(manager, networkRequest, request));
    limitReadBuffer(d->reply.get(), kStreamReadBuffer);
    d->summary = request.summary();
    d->state = std::make_shared<TransferState>();
    d->state->reply = d->reply.get();
    d->state->clock = clock;
    d->state->timeouts = timeouts;
    watch(d->state);
    arm(d->state, timeouts.connect, DioExceptionType::ConnectionTimeout);

    QNetworkReply* reply = d->reply.get();
    while (!reply->isFinished() && (statusOf(*reply) == 0 || isRedirect(statusOf(*reply)))) {
        co_await ReplyProgress(reply);
    }
    d->status = statusOf(*reply);
    if (d->status == 0 || reply->isFinished()) {
        if (std::optional<DioException> failure = d->failure()) {
            throw *failure;
        }
    }
    if (d->status == 0) {
        throw DioException(DioExceptionType::Unknown, d->summary, reply->errorString(), std::nullopt,
                           reply->errorString());
    }
    d->headers = headersOf(*reply);
    const std::optional<QByteArray> encoding = d->headers.value("content-encoding");
    bool lengthKnown = false;
    const qint64 length =
        d->headers.value("content-length").value_or(QByteArray()).trimmed().toLongLong(&lengthKnown);
    if (lengthKnown && (!encoding || encoding->trimmed().compare("identity", Qt::CaseInsensitive) == 0)) {
        d->announcedLength = length;
    }
    co_return std::make_unique<HttpReplyStream>(std::move(d));
}

}  // namespace qd::framework
