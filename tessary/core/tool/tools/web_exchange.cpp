#include "tessary/core/tool/tools/web_exchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QHash>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace qd::tessary {

WebExchangeError::WebExchangeError(WebFailureKind kind, const QString& message, QString cause)
    : std::runtime_error(message.toStdString()), kind_(kind), cause_(std::move(cause)) {}

QString httpStatusMessage(int status) {
    static const QHash<int, QString> phrases{
        {200, QStringLiteral("OK")},
        {201, QStringLiteral("Created")},
        {202, QStringLiteral("Accepted")},
        {204, QStringLiteral("No Content")},
        {301, QStringLiteral("Moved Permanently")},
        {302, QStringLiteral("Found")},
        {303, QStringLiteral("See Other")},
        {304, QStringLiteral("Not Modified")},
        {307, QStringLiteral("Temporary Redirect")},
        {308, QStringLiteral("Permanent Redirect")},
        {400, QStringLiteral("Bad Request")},
        {401, QStringLiteral("Unauthorized")},
        {403, QStringLiteral("Forbidden")},
        {404, QStringLiteral("Not Found")},
        {405, QStringLiteral("Method Not Allowed")},
        {408, QStringLiteral("Request Timeout")},
        {410, QStringLiteral("Gone")},
        {413, QStringLiteral("Payload Too Large")},
        {429, QStringLiteral("Too Many Requests")},
        {500, QStringLiteral("Internal Server Error")},
        {501, QStringLiteral("Not Implemented")},
        {502, QStringLiteral("Bad Gateway")},
        {503, QStringLiteral("Service Unavailable")},
        {504, QStringLiteral("Gateway Timeout")},
    };
    return phrases.value(status);
}

namespace {

struct Progress {
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
};

bool isCertificateFailure(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::SslHandshakeFailedError;
}

bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            return true;
        default:
            return false;
    }
}

}  // namespace

QCoro::Task<WebReply> exchangeOnce(QNetworkAccessManager* manager, WebRequest request) {
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    std::unique_ptr<QNetworkReply> reply(
        request.method == "GET" ? manager->get(networkRequest)
                                : manager->sendCustomRequest(networkRequest, request.method, request.body));
    auto progress = std::make_shared<Progress>();
    QNetworkReply* raw = reply.get();
    // A pause longer than the time-out ends the exchange; sending has its own limit.
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    const bool sends = !request.body.isEmpty();
    timer->start(sends ? request.sendTimeout : request.receiveTimeout);
    QTimer* watchdog = timer.get();
    QObject::connect(watchdog, &QTimer::timeout, raw, [raw, progress] {
        progress->timedOut = true;
        raw->abort();
    });
    const auto sendLimit = request.sendTimeout;
    const auto receiveLimit = request.receiveTimeout;
    QObject::connect(raw, &QNetworkReply::uploadProgress, watchdog,
                     [watchdog, sendLimit, receiveLimit](qint64 sent, qint64 total) {
                         watchdog->start(sent < total ? sendLimit : receiveLimit);
                     });
    const qint64 cap = request.maxBodyBytes;
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, progress, cap] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            progress->tooLarge = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, progress, cap, watchdog, receiveLimit] {
        watchdog->start(receiveLimit);
        progress->body += raw->read(cap + 1 - progress->body.size());
        if (progress->body.size() > cap) {
            progress->tooLarge = true;
            raw->abort();
        }
    });
    if (!raw->isFinished()) {
        co_await qCoro(raw, &QNetworkReply::finished);
    }
    timer->stop();
    if (progress->tooLarge) {
        throw WebExchangeError(WebFailureKind::tooLarge,
                               QStringLiteral("The reply is larger than the limit of %1 bytes").arg(cap));
    }
    if (progress->timedOut) {
        throw WebExchangeError(WebFailureKind::timeout,
                               QStringLiteral("No answer within %1 ms").arg(request.receiveTimeout.count()));
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    if (!status.isValid()) {
        const QString cause = raw->errorString();
        if (isCertificateFailure(error)) {
            throw WebExchangeError(WebFailureKind::badCertificate, cause, cause);
        }
        if (error == QNetworkReply::OperationCanceledError) {
            throw WebExchangeError(WebFailureKind::cancelled, QStringLiteral("The request was cancelled"), cause);
        }
        if (isConnectionFailure(error)) {
            throw WebExchangeError(WebFailureKind::connection, cause, cause);
        }
        throw WebExchangeError(WebFailureKind::other, cause, cause);
    }
    progress->body += raw->read(cap + 1 - progress->body.size());
    if (progress->body.size() > cap) {
        throw WebExchangeError(WebFailureKind::tooLarge,
                               QStringLiteral("The reply is larger than the limit of %1 bytes").arg(cap));
    }
    WebReply out;
    out.statusCode = status.toInt();
    const QString phrase = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    out.statusMessage = phrase.isEmpty() ? httpStatusMessage(out.statusCode) : phrase;
    if (raw->hasRawHeader("Content-Type")) {
        out.contentType.append(raw->rawHeader("Content-Type"));
    }
    if (raw->hasRawHeader("Location")) {
        out.location = request.url.resolved(QUrl(QString::fromUtf8(raw->rawHeader("Location"))));
    }
    out.body = std::move(progress->body);
    co_return out;
}

}  // namespace qd::tessary
