#include "tessary/core/provider/providers/provider_http_client.h"

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_transfer.h"
#include "tessary/core/provider/models/json_values.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <memory>

namespace qd::tessary {

using framework::DioException;
using framework::DioExceptionType;
using framework::HttpReplyStream;
using framework::Json;

namespace {

QString kindName(DioExceptionType type) {
    switch (type) {
        case DioExceptionType::ConnectionTimeout:
            return QStringLiteral("connection timeout");
        case DioExceptionType::SendTimeout:
            return QStringLiteral("send timeout");
        case DioExceptionType::ReceiveTimeout:
            return QStringLiteral("receive timeout");
        case DioExceptionType::BadCertificate:
            return QStringLiteral("bad certificate");
        case DioExceptionType::BadResponse:
            return QStringLiteral("bad response");
        case DioExceptionType::Cancel:
            return QStringLiteral("request cancelled");
        case DioExceptionType::ConnectionError:
            return QStringLiteral("connection error");
        case DioExceptionType::TransformTimeout:
            return QStringLiteral("transform timeout");
        case DioExceptionType::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString describe(DioExceptionType type, const QString& message) {
    return QStringLiteral("DioException [") + kindName(type) + QStringLiteral("]: ") + message;
}

// The exchange can end inside a signal of its reply, so the manager (which owns the reply) is
// deleted from the event loop, never while one of its replies is still on the stack.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// The connection of one call. The reply goes before the manager that made it.
struct Exchange {
    ProviderHttpSettings settings;
    QUrl url;
    Json body;
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager{new QNetworkAccessManager};
    std::unique_ptr<HttpReplyStream> reply;

    framework::Clock* clock() const { return settings.clock ? settings.clock : &framework::Clock::system(); }

    ProviderHttpError failure(const DioException& error, bool withBody = true) const {
        return ProviderHttpError(error.type(), describe(error.type(), error.message()), url,
                                 withBody ? body : Json());
    }

    ProviderHttpError badStatus(HttpErrorResponse response) const {
        return ProviderHttpError(
            DioExceptionType::BadResponse,
            describe(
                DioExceptionType::BadResponse,
                QStringLiteral("The request returned an invalid status code of %1").arg(response.statusCode)),
            url, body, std::move(response));
    }
};

// Sends the request and waits for the answer's head.
QCoro::Task<> openExchange(Exchange& exchange) {
    framework::RequestOptions request;
    request.method = "POST";
    request.path = exchange.url.toString();
    request.uri = exchange.url;
    request.headers = exchange.settings.headers;
    request.body = framework::RequestBody(exchange.body);
    framework::TransferTimeouts timeouts;
    timeouts.connect = exchange.settings.connectTimeout;
    timeouts.send = exchange.settings.sendTimeout;
    timeouts.receive = exchange.settings.receiveTimeout;
    std::optional<ProviderHttpError> failure;
    try {
        exchange.reply = co_await framework::HttpTransfer::open(exchange.manager.get(), exchange.clock(),
                                                                std::move(request), timeouts);
    } catch (const DioException& error) {
        failure = exchange.failure(error);
    }
    if (failure) {
        throw *failure;
    }
}

// Reads the rest of the body, at most the settings' limit. A failure of the connection, or a body
// past the limit, is raised as ProviderHttpError.
QCoro::Task<QByteArray> readAll(Exchange& exchange) {
    QByteArray body;
    std::optional<ProviderHttpError> failure;
    try {
        body = co_await exchange.reply->readAll(exchange.settings.maxBodyBytes);
    } catch (const DioException& error) {
        failure = exchange.failure(error);
    }
    if (failure) {
        throw *failure;
    }
    co_return body;
}

// Collects the body of a failed streaming answer, for at most the settings' wait.
QCoro::Task<StreamedErrorBody> collectErrorBody(Exchange& exchange) {
    StreamedErrorBody collected;
    auto waitOver = std::make_shared<bool>(false);
    QObject context;
    HttpReplyStream* reply = exchange.reply.get();
    framework::TimerHandle timer = exchange.clock()->callAfter(int(exchange.settings.errorBodyWait.count()),
                                                               &context, [waitOver, reply] {
                                                                   *waitOver = true;
                                                                   reply->abort();
                                                               });
    for (;;) {
        std::optional<QByteArray> piece;
        try {
            piece = co_await reply->next();
        } catch (const DioException& error) {
            collected.end = *waitOver ? StreamedErrorBody::End::TimedOut : StreamedErrorBody::End::Failed;
            collected.failure = describe(error.type(), error.message());
            co_return collected;
        }
        if (!piece) {
            collected.end = StreamedErrorBody::End::Complete;
            co_return collected;
        }
        if (collected.bytes.size() + piece->size() > exchange.settings.maxBodyBytes) {
            reply->abort();
            collected.end = StreamedErrorBody::End::Failed;
            collected.bytes = QByteArray();
            collected.failure =
                describe(DioExceptionType::Unknown,
                         framework::HttpTransfer::bodyTooLargeMessage(exchange.settings.maxBodyBytes));
            co_return collected;
        }
        collected.bytes += *piece;
    }
}

// The body of an answer whose head reported success, piece by piece; the exchange lives as long
// as the stream.
ByteStream bodyPieces(std::unique_ptr<Exchange> exchange) {
    for (;;) {
        std::optional<QByteArray> piece;
        std::optional<ProviderHttpError> failure;
        try {
            piece = co_await exchange->reply->next();
        } catch (const DioException& error) {
            failure = exchange->failure(error, false);
        }
        if (failure) {
            throw *failure;
        }
        if (!piece) {
            co_return;
        }
        co_yield *piece;
    }
}

std::unique_ptr<Exchange> makeExchange(ProviderHttpSettings settings, const QString& path, Json body) {
    auto exchange = std::make_unique<Exchange>();
    exchange->url = settings.url(path);
    exchange->settings = std::move(settings);
    exchange->body = std::move(body);
    return exchange;
}

}  // namespace

QUrl ProviderHttpSettings::url(const QString& path) const {
    if (baseUrl.endsWith(u'/') && path.startsWith(u'/')) {
        return QUrl(baseUrl + path.mid(1));
    }
    return QUrl(baseUrl + path);
}

void ProviderHttpSettings::addOptionHeaders(const OptionMap& options) {
    const Json* given = optionValue(options, "headers");
    if (!given || given->is_null()) {
        return;
    }
    if (!given->is_object()) {
        throw framework::JsonError(QStringLiteral("The option headers must be an object"),
                                   QStringLiteral("headers"));
    }
    for (const auto& [name, value] : given->items()) {
        if (value.is_null()) {
            continue;
        }
        const QString text =
            value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : jsonText(value);
        headers.set(QByteArray::fromStdString(name), text.toUtf8());
    }
}

std::optional<std::chrono::milliseconds> ProviderHttpSettings::timeoutOption(
    const OptionMap& options, std::chrono::milliseconds fallback) {
    const Json* value = optionValue(options, "timeout");
    if (!value || value->is_null()) {
        return fallback;
    }
    if (!value->is_number()) {
        throw framework::JsonError(QStringLiteral("The option timeout must be a number"),
                                   QStringLiteral("timeout"));
    }
    const auto ms = value->is_number_float() ? qint64(value->get<double>()) : value->get<qint64>();
    if (ms <= 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(ms);
}

Json ProviderHttpClient::decodeBody(const QByteArray& body) {
    if (body.isEmpty()) {
        return Json();
    }
    Json parsed = framework::parseJson(QByteArrayView(body));
    if (!parsed.is_discarded()) {
        return parsed;
    }
    return Json(std::string(body.constData(), std::size_t(body.size())));
}

QCoro::Task<Json> ProviderHttpClient::postJson(ProviderHttpSettings settings, QString path, Json body) {
    std::unique_ptr<Exchange> exchange = makeExchange(std::move(settings), path, std::move(body));
    co_await openExchange(*exchange);
    const QByteArray answer = co_await readAll(*exchange);
    if (!exchange->reply->isSuccess()) {
        throw exchange->badStatus(
            HttpErrorResponse{exchange->reply->statusCode(), decodeBody(answer), std::nullopt});
    }
    co_return decodeBody(answer);
}

QCoro::Task<Json> ProviderHttpClient::postForObject(
    ProviderHttpSettings settings, QString path, Json body,
    std::function<ProviderException(const ProviderHttpError&)> mapFailure) {
    Json answer;
    std::optional<ProviderException> mapped;
    try {
        answer = co_await postJson(std::move(settings), std::move(path), std::move(body));
    } catch (const ProviderHttpError& error) {
        mapped = mapFailure(error);
    }
    if (mapped) {
        throw *mapped;
    }
    if (!answer.is_object()) {
        throw framework::JsonError(QStringLiteral("The answer is not a JSON object"));
    }
    co_return answer;
}

QCoro::Task<ByteStream> ProviderHttpClient::postStream(ProviderHttpSettings settings, QString path,
                                                       Json body) {
    std::unique_ptr<Exchange> exchange = makeExchange(std::move(settings), path, std::move(body));
    co_await openExchange(*exchange);
    if (!exchange->reply->isSuccess()) {
        StreamedErrorBody collected = co_await collectErrorBody(*exchange);
        HttpErrorResponse response;
        response.statusCode = exchange->reply->statusCode();
        if (collected.end == StreamedErrorBody::End::Complete) {
            response.data = decodeBody(collected.bytes);
        }
        response.streamedBody = std::move(collected);
        throw exchange->badStatus(std::move(response));
    }
    co_return bodyPieces(std::move(exchange));
}

}  // namespace qd::tessary
