#pragma once

#include "framework/data/network/http_response.h"
#include "framework/data/network/request_options.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::framework {

class HttpClient;

// Checks the backend's reply envelope {code, errorMsg, data} of every successful HTTP reply:
// code 200 with data passes; 200 without data, 406 and every other code fail with a
// CrvDioException. Code 401 is repaired by one single-flight token refresh and one repetition of
// the request, where that is still possible. Texts and lists other than an envelope pass unchanged.
class EnvelopeInterceptor {
public:
    EnvelopeInterceptor() = delete;

    // `client` sent the request and repeats it after a refresh.
    static QCoro::Task<HttpResponse> onResponse(std::shared_ptr<HttpClient> client, RequestOptions request,
                                                HttpResponse response);
};

}  // namespace qd::framework
