#pragma once

#include "framework/config/body_limits.h"
#include "framework/core/json.h"
#include "framework/data/network/http_headers.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/option_map.h"
#include "tessary/core/provider/provider_errors.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

// Connection settings of one provider call.
struct ProviderHttpSettings {
    // Request paths are appended to it.
    QString baseUrl;
    // Sent with every request; the credential header among them goes nowhere but to the base
    // address's host (redirects to another origin are not followed).
    framework::HttpHeaders headers;
    // None: no limit.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    // Longest wait for the answer, and longest pause while its body comes in.
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Longest wait for the whole body of a streaming request's failed answer.
    std::chrono::milliseconds errorBodyWait{5000};
    // Longest answer body held (a whole answer, or the body of a failed one); a longer one ends
    // the call with a failure that names the limit. Event streams are read piece by piece instead.
    qint64 maxBodyBytes = framework::BodyLimits::current().providerBody;
    // Source of the time-out timers; null: the system clock.
    framework::Clock* clock = nullptr;

    // The base address followed by `path`, without a doubled slash between them.
    QUrl url(const QString& path) const;

    // Adds every entry of the option "headers" (an object; null values are skipped), each
    // replacing a header of the same name. Throws JsonError when the option is not an object.
    void addOptionHeaders(const OptionMap& options);

    // The option "timeout" in whole milliseconds, else `fallback`; zero or less sets no limit.
    // Throws JsonError when it is not a number.
    static std::optional<std::chrono::milliseconds> timeoutOption(const OptionMap& options,
                                                                  std::chrono::milliseconds fallback);
};

// The HTTP side of one provider call: every call makes its own connection and drops it when it is
// done. Every failure is a ProviderHttpError: no answer (time-out, refused or broken connection)
// or an answer with an unsuccessful status, which carries the decoded answer for the member's
// handleError. Its description names the kind of failure ("... [receive timeout]: ...") and never
// holds a request or answer body.
class ProviderHttpClient {
public:
    ProviderHttpClient() = delete;

    // POSTs `body` as JSON and returns the decoded answer: a JSON value, the text when the body is
    // not JSON, null when it is empty.
    static QCoro::Task<framework::Json> postJson(ProviderHttpSettings settings, QString path,
                                                 framework::Json body);

    // POSTs `body` as JSON and returns once the answer's head is in; its body then streams as
    // read. An unsuccessful status fails here, with the body collected within `errorBodyWait`.
    // Failures while the body comes in end the byte stream with a ProviderHttpError.
    static QCoro::Task<ByteStream> postStream(ProviderHttpSettings settings, QString path,
                                              framework::Json body);

    // postJson for an answer that must be a JSON object (else JsonError); a failure of the client is
    // replaced by what `mapFailure` makes of it.
    static QCoro::Task<framework::Json> postForObject(
        ProviderHttpSettings settings, QString path, framework::Json body,
        std::function<ProviderException(const ProviderHttpError&)> mapFailure);

    // How an answer body decodes: JSON, else the text, null when empty.
    static framework::Json decodeBody(const QByteArray& body);
};

}  // namespace qd::tessary
