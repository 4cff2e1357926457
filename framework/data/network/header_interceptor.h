#pragma once

#include "framework/data/network/request_options.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::framework {

class TokenSource;

// Gives every request, repeated ones included, the backend's headers: `Content-Type:
// application/json` and `dataType: json` unless the request names its own, and the stored session
// token as `token`. The token goes only to the configured backend (the REST and upload base
// addresses); a request to any other address never carries it.
class HeaderInterceptor {
public:
    explicit HeaderInterceptor(std::shared_ptr<TokenSource> tokens);

    // `request.uri` must be resolved. The interceptor must outlive the call.
    QCoro::Task<RequestOptions> onRequest(RequestOptions request);

    // Same scheme, host and port as the current REST or upload base address.
    static bool isBackendAddress(const QUrl& url);

private:
    std::shared_ptr<TokenSource> tokens_;
};

}  // namespace qd::framework
