#pragma once

#include "framework/core/json.h"
#include "framework/data/network/http_headers.h"

namespace qd::framework {

// A reply with a successful HTTP status, its body decoded by the request's response type (null for
// a streamed body, which went to its file).
struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    Json data;
};

}  // namespace qd::framework
