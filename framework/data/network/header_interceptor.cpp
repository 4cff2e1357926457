#include "framework/data/network/header_interceptor.h"

#include "framework/config/endpoints.h"
#include "framework/data/network/network_logging.h"
#include "framework/data/network/token_source.h"

namespace qd::framework {

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    if (scheme.isEmpty() || scheme != b.scheme().toLower() || a.host().isEmpty()) {
        return false;
    }
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort) == b.port(defaultPort);
}

}  // namespace

HeaderInterceptor::HeaderInterceptor(std::shared_ptr<TokenSource> tokens) : tokens_(std::move(tokens)) {}

bool HeaderInterceptor::isBackendAddress(const QUrl& url) {
    return sameOrigin(url, QUrl(Endpoints::baseUrl)) || sameOrigin(url, QUrl(Endpoints::uploadUrl));
}

QCoro::Task<RequestOptions> HeaderInterceptor::onRequest(RequestOptions request) {
    std::optional<QString> token;
    if (tokens_) {
        token = co_await tokens_->authToken();
    }
    if (!request.headers.contains("Content-Type")) {
        request.headers.set("Content-Type", "application/json");
    }
    if (!request.headers.contains("dataType")) {
        request.headers.set("dataType", "json");
    }
    if (!isBackendAddress(request.uri)) {
        request.headers.remove("token");
        co_return request;
    }
    if (token) {
        // An empty token is still sent, as an empty header; a null array would drop it.
        const QByteArray value = token->toUtf8();
        request.headers.set("token", value.isNull() ? QByteArray("") : value);
    } else {
        qCInfo(lcNetwork) << "Auth token is null";
        request.headers.remove("token");
    }
    co_return request;
}

}  // namespace qd::framework
