#include "framework/data/network/http_transfer.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/dio_exception.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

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
};

bool isSuccess(int status) {
    return status >= 200 && status < 300;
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
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [state] {
        enterReceiving(state);
        writeToSink(state);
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

// The file first, then its name, its path as given and the form's content type as a text field.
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
    form->append(textPart("fileName", RequestBody::uploadFileName(body.filePath())));
    form->append(textPart("path", body.filePath()));
    form->append(textPart("Content-Type", QStringLiteral("multipart/form-data")));
    return form;
}

QNetworkRequest networkRequestFor(const RequestOptions& request) {
    QNetworkRequest out(request.uri);
    for (const auto& [name, value] : request.headers.fields()) {
        out.setRawHeader(name, value);
    }
    // A redirect must not carry the session token to another host.
    if (request.headers.contains("token")) {
        out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    return out;
}

QNetworkReply* send(QNetworkAccessManager* manager, const QNetworkRequest& networkRequest,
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

Json decode(const QByteArray& body, ResponseType type) {
    if (type == ResponseType::Json && !body.isEmpty()) {
        Json parsed = Json::parse(body.cbegin(), body.cend(), nullptr, false);
        if (!parsed.is_discarded()) {
            return parsed;
        }
    }
    return Json(std::string(body.constData(), std::size_t(body.size())));
}

HttpHeaders headersOf(const QNetworkReply& reply) {
    HttpHeaders headers;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        headers.set(name, value);
    }
    return headers;
}

}  // namespace

QCoro::Task<HttpResponse> HttpTransfer::run(QNetworkAccessManager* manager, Clock* clock,
                                            RequestOptions request, TransferTimeouts timeouts) {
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

    auto state = std::make_shared<TransferState>();
    state->reply = reply.get();
    state->clock = clock;
    state->timeouts = timeouts;
    state->sink = sink.get();
    state->onSendProgress = request.onSendProgress;
    state->onReceiveProgress = request.onReceiveProgress;
    watch(state);
    arm(state, timeouts.connect, DioExceptionType::ConnectionTimeout);

    co_await reply.get();

    writeToSink(state);
    state->timer.cancel();
    state->sink = nullptr;

    const RequestSummary summary = request.summary();
    if (state->writeError) {
        throw *state->writeError;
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
            response.data = decode(reply->isOpen() ? reply->readAll() : QByteArray(), request.responseType);
        }
        co_return response;
    }
    const DioExceptionType type =
        error == QNetworkReply::NoError ? DioExceptionType::Unknown : transportFailure(error);
    throw DioException(type, summary, reply->errorString(), std::nullopt, reply->errorString());
}

}  // namespace qd::framework
