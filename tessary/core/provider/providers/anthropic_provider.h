#pragma once

#include "tessary/core/provider/models/provider.h"
#include "tessary/core/provider/providers/base_provider.h"

namespace qd::tessary {

// The Anthropic Messages API ("/v1/messages"), without streaming from the API: the streamed
// form makes the same single call and hands the whole answer out as one chunk.
//
// Headers: "x-api-key" (the option "apiKey", only when given), "anthropic-version"
// "2023-06-01", "content-type" "application/json", then the option "headers". The option
// "timeout" (ms, 60 s unless given) limits connecting and each pause while the answer comes in,
// so a stalled answer ends the call. Body: "model", "system" (the system texts), "messages",
// "max_tokens" (24576 unless given), then "temperature", "top_p", "stream", "thinking",
// "tools" (OpenAI function form converted) and "tool_choice" when the options set them.
// Nothing is logged.
class AnthropicProvider : public BaseProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://api.anthropic.com";
    static constexpr auto kApiVersion = "2023-06-01";
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr int kDefaultMaxTokens = 24576;

    explicit AnthropicProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("anthropic"); }
    QString name() const override { return QStringLiteral("Anthropic"); }

    // The default connection settings: base address, 60 s, the API version header.
    const ProviderConfig& defaultConfig() const { return defaultConfig_; }

    Json buildRequestData(const QList<Message>& messages, const QString& model,
                          const OptionMap& options) const;

    // The answer's content blocks as parts (text, thinking, tool use; other blocks as their
    // rendering), its usage with the total as prompt plus completion.
    ChatCompletionResponse parseResponse(const Json& json) const override;

    // 401 "Invalid API Key for Anthropic", 429 "Rate limit exceeded for Anthropic", 400 with an
    // "error" object "Anthropic API error: <message>", anything else "Anthropic API request
    // failed: <description>".
    ProviderException handleError(const ProviderHttpError& error) const override;

    // The single chunk of a streamed call: the answer's text and tool calls as a delta.
    static Chunk answerChunk(const ChatCompletionResponse& response);

protected:
    QCoro::Task<ChatCompletionResponse> sendChatCompletions(QList<Message> messages, QString model,
                                                            OptionMap options) override;
    ChunkStream sendStreamChatCompletions(QList<Message> messages, QString model, OptionMap options) override;

private:
    ProviderConfig defaultConfig_;
};

}  // namespace qd::tessary
