#include "framework/data/network/network_module.h"

#include "framework/config/endpoints.h"

namespace qd::framework {

std::shared_ptr<HttpClient> NetworkModule::provideDio(std::shared_ptr<TokenSource> preferenceHelper,
                                                      std::shared_ptr<AppLogSink> appStore,
                                                      HttpClientSettings settings) {
    return HttpClient::create(std::move(preferenceHelper), std::move(appStore), std::move(settings));
}

void NetworkModule::syncDioBaseUrl(HttpClient& client) {
    client.setBaseUrl(Endpoints::baseUrl);
}

}  // namespace qd::framework
