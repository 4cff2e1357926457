#pragma once

#include "framework/data/network/http_headers.h"
#include "framework/data/network/request_body.h"
#include "framework/data/network/request_summary.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <optional>

namespace qd::framework {

// Reports transferred and total bytes; the total is -1 when unknown.
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

enum class ResponseType {
    Json,   // decoded as JSON; a body that is not JSON stays text
    Plain,  // the body as text
    Stream  // written to the request's save path
};

// What a caller may set for one call.
struct CallOptions {
    // Longest pause while the body goes out; none: no limit.
    std::optional<std::chrono::milliseconds> sendTimeout;
    // Longest wait for the reply and pause while it comes in; none: the client's own.
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::Json;
    HttpHeaders headers;
};

// One request as it travels through the client's handlers.
struct RequestOptions {
    QByteArray method;
    // As the caller gave it: an absolute address, or a path behind the client's base address.
    QString path;
    QUrlQuery query;
    RequestBody body;
    HttpHeaders headers;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::Json;
    // Set once the request has been repeated after a token refresh.
    bool retried = false;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
    // Target file of a streamed reply.
    QString savePath;
    // The full address, resolved by the client before the request is sent.
    QUrl uri;

    RequestSummary summary() const { return RequestSummary{method, uri, path}; }
};

}  // namespace qd::framework
