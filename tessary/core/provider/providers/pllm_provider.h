#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// The makers' own model gateway, OpenAI-compatible. Body: "model", "messages", "stream",
// "chat_template_kwargs" (always, with "enable_thinking"), then "max_tokens", "temperature",
// "tools" and "response_format" when the options set them; never "top_p". A plain answer gives
// the text, then the tool calls. Streams as DeepSeek's. Default time-out 120 s.
//
// The gateway's address is deployment data: calls take it from the option "baseUrl" (the
// catalogue's entry); the default below is a reserved name that reaches nobody.
class PllmProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://llm-gateway.quillondesk.invalid/v1";

    explicit PllmProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("pllm"); }
    QString name() const override { return QStringLiteral("PLLM (Corvath医助)"); }

    ProviderException handleError(const ProviderHttpError& error) const override;
    ChatCompletionResponse parseResponse(const Json& json) const override;

    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;

    // The option "chat_template_kwargs" when it is a map (else an empty one), with
    // "enable_thinking" set to its own value or false.
    static Json chatTemplateKwargs(const OptionMap& options);
};

}  // namespace qd::tessary
