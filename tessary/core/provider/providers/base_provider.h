#pragma once

#include "framework/core/json.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/models/chat_completion.h"
#include "tessary/core/provider/models/message.h"
#include "tessary/core/provider/option_map.h"
#include "tessary/core/provider/provider_errors.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::tessary {

// The type behind which every language-model provider sits. A member holds no connection or
// conversation state: each call builds its own HTTP client from the option map, so one instance
// serves any number of overlapping calls.
//
// Instances are always owned by a shared_ptr (create them with std::make_shared). A call keeps its
// instance alive until it has finished, so the owner may drop the instance while calls run.
//
// Option keys the members read: "baseUrl", "apiKey", "timeout" (ms), "headers" (applied last),
// "model", "max_tokens", "temperature", "top_p", "stream", "tools", "response_format",
// "thinking", "reasoning_effort", "enable_thinking", "incremental_output",
// "chat_template_kwargs"; each member's own list says which. Other keys are ignored.
class BaseProvider : public std::enable_shared_from_this<BaseProvider> {
public:
    virtual ~BaseProvider();
    BaseProvider(const BaseProvider&) = delete;
    BaseProvider& operator=(const BaseProvider&) = delete;

    // The provider id ("openai", "aliyun", ...), under which the manager keeps the instance.
    virtual QString id() const = 0;
    // The display text ("Aliyun Bailian (阿里云百炼)").
    virtual QString name() const = 0;

    // One call without streaming. `model` is the provider's model id, sent as the request's
    // "model". Yields exactly one assistant message and the usage; `thinking` and `extra` stay
    // empty. Mapped failures are ProviderException; others pass unchanged.
    QCoro::Task<ChatCompletionResponse> chatCompletions(QList<Message> messages, QString model,
                                                        OptionMap options);

    // The same call, streamed as chunks. Nothing is sent before the consumer starts reading;
    // destroying the stream ends the reading of the body. Without a member's own streaming the
    // stream fails with NotImplementedError "Streaming not implemented for OpenAI".
    ChunkStream streamChatCompletions(QList<Message> messages, QString model, OptionMap options);

    // Turns a failure of the HTTP client into the failure the call raises.
    virtual ProviderException handleError(const ProviderHttpError& error) const = 0;

    // Reads the decoded JSON object of an answer that was not streamed.
    virtual ChatCompletionResponse parseResponse(const Json& json) const = 0;

    // "BaseProvider(<name>)".
    QString toString() const;

    // The conversation as the "messages" array of the OpenAI-compatible wire format: one leading
    // system entry holding the texts of every system message, then one entry per message (one per
    // tool result). The input is not changed. Throws UnsupportedOperationError for a part that has
    // no wire form where it stands (a thinking part outside a tool-call message).
    static Json convertToOpenAIFormatWithSystem(const QList<Message>& messages);

    // One content part as an entry of a message's "content" list.
    static Json convertContent(const ContentPart& part);

    // The end chunk some members yield after "[DONE]": one choice with index 0, an empty delta
    // and finish_reason "stop".
    static Chunk stopChunk();
    // The end marker other members yield after "[DONE]": {"type": "message_stop"}. It carries no
    // choices and so ends nothing by itself.
    static Chunk endMarkerChunk();

protected:
    BaseProvider() = default;

    // The member's calls. They run while the public call holds a reference to the instance.
    virtual QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message> messages, QString model,
                                                                    OptionMap options) = 0;
    // Fails with NotImplementedError unless the member streams.
    virtual ChunkStream sendStreamChatCompletions(QList<Message> messages, QString model, OptionMap options);
};

}  // namespace qd::tessary
