#include "framework/data/network/http_client.h"

#include "framework/config/endpoints.h"
#include "framework/core/clock.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/envelope_interceptor.h"
#include "framework/data/network/http_transfer.h"

#include <QNetworkAccessManager>

namespace qd::framework {

HttpClientSettings HttpClientSettings::defaults() {
    HttpClientSettings settings;
    settings.baseUrl = Endpoints::baseUrl;
    settings.connectTimeout = Endpoints::connectionTimeout;
    settings.receiveTimeout = Endpoints::receiveTimeout;
    settings.maxBodyBytes = BodyLimits::current().restBody;
    return settings;
}

std::shared_ptr<HttpClient> HttpClient::create(std::shared_ptr<TokenSource> tokens,
                                               std::shared_ptr<AppLogSink> appLog,
                                               HttpClientSettings settings) {
    return std::make_shared<HttpClient>(Private{}, std::move(tokens), std::move(appLog), std::move(settings));
}

HttpClient::HttpClient(Private, std::shared_ptr<TokenSource> tokens, std::shared_ptr<AppLogSink> appLog,
                       HttpClientSettings settings)
    : appLog_(appLog),
      settings_(std::move(settings)),
      manager_(std::make_unique<QNetworkAccessManager>()),
      headerInterceptor_(std::move(tokens)),
      errorInterceptor_(std::move(appLog)) {
    if (settings_.clock == nullptr) {
        settings_.clock = &Clock::system();
    }
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::resolve(const QString& path, const QUrlQuery& query) const {
    QString address = path;
    if (!path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const QString& base = settings_.baseUrl;
        if (base.endsWith(u'/') && path.startsWith(u'/')) {
            address = base + path.mid(1);
        } else if (!base.endsWith(u'/') && !path.startsWith(u'/') && !path.isEmpty()) {
            address = base + u'/' + path;
        } else {
            address = base + path;
        }
    }
    QUrl url(address);
    if (!query.isEmpty()) {
        QUrlQuery merged(url);
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            merged.addQueryItem(key, value);
        }
        url.setQuery(merged);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::fetch(RequestOptions request) {
    // Keeps the client (and `this`) alive until the call has finished.
    const std::shared_ptr<HttpClient> self = shared_from_this();
    request.uri = resolve(request.path, request.query);
    request = co_await headerInterceptor_.onRequest(std::move(request));

    TransferTimeouts timeouts;
    timeouts.connect = settings_.connectTimeout;
    timeouts.send = request.sendTimeout ? request.sendTimeout : settings_.sendTimeout;
    timeouts.receive = request.receiveTimeout ? request.receiveTimeout : settings_.receiveTimeout;

    HttpResponse response;
    std::optional<DioException> failure;
    try {
        response = co_await HttpTransfer::run(manager_.get(), settings_.clock, request, timeouts,
                                              settings_.maxBodyBytes);
    } catch (const DioException& error) {
        failure = error;
    }
    if (failure) {
        errorInterceptor_.onError(*failure);
        throw *failure;
    }
    co_return co_await EnvelopeInterceptor::onResponse(self, std::move(request), std::move(response));
}

}  // namespace qd::framework
