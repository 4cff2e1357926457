#pragma once

#include "tessary/core/provider/providers/base_provider.h"
#include "tessary/core/provider/providers/event_stream_reader.h"
#include "tessary/core/provider/providers/provider_http_client.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace qd::tessary {

// What a member of the OpenAI-compatible family chooses of the shared wire format.
struct OpenAICompatibleSettings {
    // The name inside messages and log texts ("Aliyun Bailian").
    QString messageName;
    // Used when the options give no base address; "/chat/completions" is appended.
    QString defaultBaseUrl;
    // Connect, send and receive time-out when the options give none.
    std::chrono::milliseconds defaultTimeout{60000};
    // Members without a logger log nothing.
    bool logs = true;
    // The set-up log shows the option "model".
    bool setupLogShowsModel = false;
    // How a streaming member reads its event stream.
    EventStreamSettings stream;
    // The largest event-stream line and event a streaming call holds.
    EventStreamLimits streamLimits;
    // Longest wait for the body of a streaming request's failed answer.
    std::chrono::milliseconds errorBodyWait{5000};

    // The settings of a member that logs and streams; the stream's limits are the deployment's.
    static OpenAICompatibleSettings streaming(QString messageName, QString defaultBaseUrl,
                                              int defaultTimeoutMs, bool setupLogShowsModel,
                                              EventStreamSettings stream);
};

// The OpenAI-compatible wire format shared by six members: a JSON POST to "/chat/completions"
// under the member's base address, answered by one JSON object or, streamed, by an event
// stream. Every call gets its own connection with headers "Authorization: Bearer <apiKey>"
// (only when a key is given), "Content-Type: application/json" and then the option "headers";
// the option "timeout" (ms, else the member's default) limits connecting, sending and each
// pause while receiving. Nothing of the key, the request body or the answer reaches a log.
class OpenAICompatibleProvider : public BaseProvider {
public:
    const QString& messageName() const { return settings_.messageName; }
    const QString& defaultBaseUrl() const { return settings_.defaultBaseUrl; }

    // The request body of a plain (`stream` false) or streaming call. Its failures (a part
    // without a wire form, an option of the wrong kind) end the call before anything is sent.
    virtual Json buildRequestData(const QList<Message>& messages, const QString& model,
                                  const OptionMap& options, bool stream) const = 0;

protected:
    using BodyBuilder = std::function<Json()>;

    explicit OpenAICompatibleProvider(OpenAICompatibleSettings settings);

    // The body a call sends: buildRequestData, and for a streaming call the tool-count log.
    virtual Json requestBody(const QList<Message>& messages, const QString& model, const OptionMap& options,
                             bool stream) const;

    QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message> messages, QString model,
                                                            OptionMap options) override;
    ChunkStream sendStreamChatCompletions(QList<Message> messages, QString model, OptionMap options) override;

    // The connection settings of one call, read from the options ("baseUrl", "apiKey", "timeout",
    // "headers"); logs the set-up.
    ProviderHttpSettings clientSettings(const OptionMap& options) const;

    // The non-streaming call: builds the body, POSTs it and reads the answer with parseResponse.
    // Failures of the connection go through handleError; everything else passes unchanged.
    QCoro::Task<ChatCompletionResponse> postChat(OptionMap options, QString model, BodyBuilder buildBody);

    // The streaming call: nothing happens before the consumer reads. Failures before the body
    // arrives go through streamingError; failures while it is read reach the consumer unchanged,
    // except a line or event past the stream's limits: the connection is closed and the call fails
    // with a ProviderException "<name> stream aborted: " and the limit.
    ChunkStream streamChat(OptionMap options, QString model, BodyBuilder buildBody);

    // A failure of a streaming request before its body arrived; handleError unless a member reads
    // error bodies of its own.
    virtual ProviderException streamingError(const ProviderHttpError& error) const;
    // Runs after the streaming request has been logged, just before it is sent.
    virtual void beforeStreamingRequest(const QString& model) const;

    // The strict answer reading: "Invalid response: missing choices" unless "choices" is a
    // non-empty list, "Invalid response: missing message" unless its first element's "message"
    // is an object. `readParts` turns that message into the parts of the assistant message.
    static ChatCompletionResponse readStrictAnswer(
        const Json& answer, const std::function<QList<ContentPart>(const Json&)>& readParts);

    // The start of the family's bodies: "model", "messages" (convertToOpenAIFormatWithSystem) and
    // "stream".
    static Json chatBody(const QList<Message>& messages, const QString& model, bool stream);

    // The strict reading of an answer whose message gives its text, then its tool calls.
    static ChatCompletionResponse readTextAndToolCalls(const Json& answer);

    // The error-detail log: status, the size and kind of the answer, the address, and with
    // `withRequestSize` the size of the request body.
    void logErrorDetails(const ProviderHttpError& error, bool withRequestSize) const;
    // 401, 429 and (with `mapBadRequest`) 400 with an "error" object, by their common texts;
    // every other failure "<name> API request failed: <description>".
    ProviderException commonError(const ProviderHttpError& error, bool mapBadRequest) const;
    // "<name> endpoint not found (404). Please check:", the numbered checks, then "Response: "
    // and the answer's rendering, one per line.
    ProviderException endpointNotFound(const QStringList& checks, const ProviderHttpError& error) const;

    // Debug log of a streaming call that sends tools: "🔧 Sending <n> tools to <name>".
    void logToolCount(const OptionMap& options) const;

private:
    OpenAICompatibleSettings settings_;
};

// Shared pieces of the OpenAI-compatible wire format.
namespace openai_wire {

// Copies each key the options set (present and not null) into the body, in the order given.
// Keys without a value stay out of the body.
void copySetOptions(Json& body, const OptionMap& options, std::initializer_list<std::string_view> keys);

// A value as text: a text as it is, anything else in its plain rendering (jsonText).
QString textOf(const Json& value);

// The text under `key` of an object: "" when absent or null. Throws JsonError for another kind.
QString textEntry(const Json& object, std::string_view key);

// The object under `key`, or nullptr when absent or not an object.
const Json* objectEntry(const Json& object, std::string_view key);

// "usage" of an answer: prompt, completion and total tokens, 0 when absent; no cache counts.
ChatCompletionUsage readUsage(const Json& answer);

// The tool calls of an answer message ("tool_calls"), one per entry whose "function" is an
// object. Arguments: a non-empty text decoded as JSON that must give an object (else
// {"raw": text}, logged as a warning with `warnOnRawArguments`), an object as it is, else {}.
QList<ContentPart> readToolCalls(const Json& message, bool warnOnRawArguments);

// The text part of an answer message's non-null "content" (its rendering), even when empty.
QList<ContentPart> readContentText(const Json& message);

// "<kind>, <n> bytes": what logs say about a body instead of showing it.
QString sizeNote(const Json& value);

}  // namespace openai_wire

}  // namespace qd::tessary
