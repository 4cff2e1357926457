#pragma once

#include "framework/data/network/http_response.h"
#include "framework/data/network/request_options.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace qd::framework {

class Clock;

struct TransferTimeouts {
    std::optional<std::chrono::milliseconds> connect;
    // Longest pause while the body goes out.
    std::optional<std::chrono::milliseconds> send;
    // Longest wait for the reply once the request is out, and longest pause while it comes in.
    std::optional<std::chrono::milliseconds> receive;
};

// One HTTP exchange over QNetworkAccessManager, with no handlers around it: sends the request as
// it stands, enforces the time-outs, decodes the body or streams it to the save path, and turns
// every transport failure and every unsuccessful HTTP status into a DioException. A streamed body
// goes to a temporary file beside the target that replaces the target only after a complete,
// successful reply. A local file that cannot be read or written raises IoError.
class HttpTransfer {
public:
    HttpTransfer() = delete;

    // `manager` and `clock` must outlive the call; `request.uri` must be set.
    static QCoro::Task<HttpResponse> run(QNetworkAccessManager* manager, Clock* clock, RequestOptions request,
                                         TransferTimeouts timeouts);
};

}  // namespace qd::framework
