#pragma once

#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::test {

// Stand-in for a language-model service on 127.0.0.1, speaking one of the two wire formats the
// providers use:
//  - OpenAICompatible: POST <basePath>/chat/completions. When constructed with a key, a request
//    without "Authorization: Bearer <key>" gets 401 with an OpenAI error object.
//  - Anthropic: POST /v1/messages. A request without the "x-api-key" given at construction gets
//    401, one without "anthropic-version: 2023-06-01" gets 400, both with Anthropic error objects.
// A body that is not JSON gets 400. Everything else gets the scripted replies in turn (the last
// one repeats): JSON answers, event streams cut anywhere and paced (RestReply::streamed with
// RestReply::cut), error statuses, drops and stalls. Every request is kept.
class LlmPeer {
public:
    enum class Api { OpenAICompatible, Anthropic };

    static constexpr auto kAnthropicVersion = "2023-06-01";

    explicit LlmPeer(Api api, QString apiKey = {}, QString basePath = QStringLiteral("/v1"));

    // The address a provider takes as its base: "http://127.0.0.1:PORT/v1" for the OpenAI-compatible
    // format, "http://127.0.0.1:PORT" for Anthropic.
    QString baseUrl() const;
    RestGateway& gateway() { return gateway_; }

    void reply(const RestReply& reply) { replies({reply}); }
    void replies(const QList<RestReply>& replies);

    // The requests that reached the service's path, refused ones included.
    QList<HttpRequest> requests() const;
    // The last of them; fails the test when there is none.
    HttpRequest lastRequest() const;

    // The OpenAI event-stream body of `chunks`: "data: <chunk>\n\n" each, then "data: [DONE]\n\n"
    // with `done`.
    static QByteArray events(const QList<framework::Json>& chunks, bool done = true);
    // An event-stream reply of `body` cut into pieces of `sizes` bytes, one every `pauseMs`.
    static RestReply eventStream(const QByteArray& body, const QList<int>& sizes = {}, int pauseMs = 2);
    // An event stream whose first line never ends: "data: " and then `pieces` pieces of
    // `pieceBytes` letters, one every `pauseMs`, without a line break; the connection then drops.
    // The pieces share one buffer, so the peer itself holds little.
    static RestReply endlessLine(int pieceBytes = 64 * 1024, int pieces = 4096, int pauseMs = 1);

    // Chunks of the OpenAI-compatible stream, for scripting an answer.
    static framework::Json contentChunk(const QString& text);
    static framework::Json reasoningChunk(const QString& text);
    // One tool-call fragment; absent parts are left out of the fragment.
    static framework::Json toolCallChunk(std::optional<int> index, std::optional<QString> id,
                                         std::optional<QString> name, std::optional<QString> arguments);
    static framework::Json finishChunk(const QString& reason = QStringLiteral("stop"));
    static framework::Json usageChunk(int promptTokens, int completionTokens);
    // A streamed answer of `chunks`, one event per piece, `pauseMs` apart, "[DONE]" last with `done`.
    static RestReply chunkStream(const QList<framework::Json>& chunks, int pauseMs = 0, bool done = true);

private:
    RestReply answer(const HttpRequest& request);

    Api api_;
    QString apiKey_;
    QString path_;
    RestGateway gateway_;
    QList<RestReply> replies_;
    qsizetype next_ = 0;
};

}  // namespace qd::test
