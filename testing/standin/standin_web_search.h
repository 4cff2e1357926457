#pragma once

#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"

#include <QString>

namespace qd::test {

// Stand-in for the web-search service on 127.0.0.1: POST /v1/web-search with "Bearer <key>" gets
// the scripted answer (by default one page of two rows under data/webPages/value); any other key
// gets 401. Requests are logged by the gateway.
class StandInWebSearch {
public:
    explicit StandInWebSearch(QString key);

    // "http://127.0.0.1:PORT", the service's base address.
    QString baseUrl() const { return gateway_.origin(); }
    void answer(RestReply reply) { reply_ = std::move(reply); }
    RestGateway& gateway() { return gateway_; }

    static framework::Json samplePage();

private:
    RestGateway gateway_;
    QString key_;
    RestReply reply_;
};

}  // namespace qd::test
