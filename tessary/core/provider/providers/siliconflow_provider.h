#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// SiliconFlow's OpenAI-compatible API. Streaming body: "model", "messages", "stream" true, then
// "max_tokens", "temperature" and "response_format" when set, "enable_thinking" (true unless the
// options set it), "tools" when set. Plain body: "model", "messages", "stream" false, then
// "max_tokens", "temperature", "tools", "response_format" and "enable_thinking" when set. A plain
// answer gives the text, then the tool calls. Streams: JSON texts holding a chunk are decoded
// again, the end marker after "[DONE]". A 404 lists what to check.
class SiliconFlowProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://api.siliconflow.cn/v1";

    explicit SiliconFlowProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("siliconflow"); }
    QString name() const override { return QStringLiteral("SiliconFlow (硅基流动)"); }

    ProviderException handleError(const ProviderHttpError& error) const override;
    ChatCompletionResponse parseResponse(const Json& json) const override;

    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;
};

}  // namespace qd::tessary
