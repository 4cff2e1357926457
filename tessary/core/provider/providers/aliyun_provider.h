#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// Aliyun Bailian (DashScope) in its OpenAI-compatible mode.
//
// Body: "model", "messages", "stream", then "max_tokens", "temperature" and "top_p" when set;
// a plain call adds "tools" unless it is an empty list; then "response_format" and
// "enable_thinking" when set. A streaming call adds a non-empty "tools" list, then
// "incremental_output" when set, and switches thinking on for thinking models when the options
// leave it open. When a JSON answer is asked for and no message mentions JSON, the system
// message "Return valid JSON only." goes first.
//
// A plain answer gives its non-empty text, then the tool calls. Streams: "data:" lines, JSON
// texts holding a chunk decoded again, the end marker after "[DONE]". A failed streaming
// request's body is read (for at most 5 s) and its message reported as a 400 error.
class AliyunProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://dashscope.aliyuncs.com/compatible-mode/v1";

    static constexpr std::chrono::milliseconds kErrorBodyWait{5000};

    explicit AliyunProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl),
                            std::chrono::milliseconds errorBodyWait = kErrorBodyWait);

    QString id() const override { return QStringLiteral("aliyun"); }
    QString name() const override { return QStringLiteral("Aliyun Bailian (阿里云百炼)"); }

    ProviderException handleError(const ProviderHttpError& error) const override;
    ChatCompletionResponse parseResponse(const Json& json) const override;

    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;

    // A map whose "type" is "json_object" or "json_schema".
    static bool requiresJsonInstruction(const Json& responseFormat);
    // Some converted message's content, as lower-case text, contains "json".
    static bool messagesContainJson(const Json& converted);
    // Starts with "qwen3." or contains "thinking" or "reasoning", compared in lower case.
    static bool isThinkingModel(const QString& model);
    // Starts with a known model-name prefix, compared in lower case.
    static bool hasKnownModelPrefix(const QString& model);

    // The message of a streamed error body: its last "data: " line's error, else the body's
    // JSON error, else the text itself ("Unknown error" when empty).
    static QString parseStreamError(const QString& text);
    // The detail of a 400 answer.
    static QString badRequestDetail(const Json& data);

protected:
    Json requestBody(const QList<Message>& messages, const QString& model, const OptionMap& options,
                     bool stream) const override;
    ProviderException streamingError(const ProviderHttpError& error) const override;
    // Warns about a model name without a known prefix; the call goes on.
    void beforeStreamingRequest(const QString& model) const override;
};

}  // namespace qd::tessary
