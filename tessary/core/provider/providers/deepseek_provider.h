#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// DeepSeek's OpenAI-compatible API. Body: "model", "messages", "stream", then "max_tokens",
// "temperature", "tools", "response_format", "thinking" and "reasoning_effort" when the options
// set them. A plain answer gives the reasoning ("reasoning_content") as a thinking part, then
// the text, then the tool calls. Streams: "data:" lines, other JSON than objects skipped
// quietly, the stop chunk after "[DONE]". Default time-out 120 s.
class DeepSeekProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://api.deepseek.com/v1";

    explicit DeepSeekProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("deepseek"); }
    QString name() const override { return QStringLiteral("DeepSeek (深度求索)"); }

    ProviderException handleError(const ProviderHttpError& error) const override;
    ChatCompletionResponse parseResponse(const Json& json) const override;

    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;
};

}  // namespace qd::tessary
