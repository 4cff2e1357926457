#pragma once

#include "framework/data/network/http_client.h"

#include <memory>

namespace qd::framework {

class AppLogSink;
class TokenSource;

// Builds the process's HTTP client for the backend and keeps it on the current REST base address.
class NetworkModule {
public:
    NetworkModule() = delete;

    // `preferenceHelper` supplies the token on every request; `appStore` receives the time-out and
    // reply error lines. The time-outs are read once, here.
    static std::shared_ptr<HttpClient> provideDio(
        std::shared_ptr<TokenSource> preferenceHelper, std::shared_ptr<AppLogSink> appStore,
        HttpClientSettings settings = HttpClientSettings::defaults());
    // Re-applies the current REST base address after an environment change.
    static void syncDioBaseUrl(HttpClient& client);
};

}  // namespace qd::framework
