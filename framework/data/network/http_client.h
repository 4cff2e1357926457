#pragma once

#include "framework/config/body_limits.h"
#include "framework/data/network/error_interceptor.h"
#include "framework/data/network/header_interceptor.h"
#include "framework/data/network/http_response.h"
#include "framework/data/network/request_options.h"
#include "framework/data/network/token_refresh_gate.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qd::framework {

class AppLogSink;
class Clock;
class TokenRefresher;
class TokenSource;

struct HttpClientSettings {
    // Base address of relative paths; the endpoint constants are absolute already.
    QString baseUrl;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    // Source of the time-out timers; null: the system clock.
    Clock* clock = nullptr;
    // Longest reply body held; a longer one fails the call (HttpTransfer::bodyTooLarge).
    qint64 maxBodyBytes = BodyLimits().restBody;

    // The REST client's own: the current REST base address, 10 s to connect, 30 s to receive,
    // no send limit, the deployment's body limit.
    static HttpClientSettings defaults();
};

// The process's one HTTP client for the backend: QNetworkAccessManager behind the handler chain
// (headers, then the transport, then the reply envelope; transport failures through the error
// handler). It also keeps the single-flight state of the token refresh. Always owned by a
// shared_ptr: every call in flight keeps the client alive until it has finished. UI thread only.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
    struct Private {};

public:
    static std::shared_ptr<HttpClient> create(std::shared_ptr<TokenSource> tokens,
                                              std::shared_ptr<AppLogSink> appLog,
                                              HttpClientSettings settings = HttpClientSettings::defaults());
    HttpClient(Private, std::shared_ptr<TokenSource> tokens, std::shared_ptr<AppLogSink> appLog,
               HttpClientSettings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const QString& baseUrl() const { return settings_.baseUrl; }
    void setBaseUrl(const QString& baseUrl) { settings_.baseUrl = baseUrl; }
    const HttpClientSettings& settings() const { return settings_; }

    // The account store's refresh action, set once it exists; without one a 401 cannot be repaired.
    void setTokenRefresher(std::weak_ptr<TokenRefresher> refresher) { refresher_ = std::move(refresher); }
    std::weak_ptr<TokenRefresher> tokenRefresher() const { return refresher_; }
    TokenRefreshGate& refreshGate() { return refreshGate_; }
    AppLogSink* appLog() const { return appLog_.get(); }

    // The address a path stands for: absolute http(s) addresses as they are, anything else behind
    // the base address; the query is added.
    QUrl resolve(const QString& path, const QUrlQuery& query = {}) const;

    // Runs the request through the whole chain and returns the reply, or fails with a DioException
    // (IoError for a local file of an upload or download).
    QCoro::Task<HttpResponse> fetch(RequestOptions request);

private:
    std::shared_ptr<AppLogSink> appLog_;
    HttpClientSettings settings_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    HeaderInterceptor headerInterceptor_;
    ErrorInterceptor errorInterceptor_;
    TokenRefreshGate refreshGate_;
    std::weak_ptr<TokenRefresher> refresher_;
};

}  // namespace qd::framework
