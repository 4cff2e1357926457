#pragma once

#include "tessary/core/provider/providers/openai_compatible_provider.h"

namespace qd::tessary {

// VolcEngine's (Ark, Beijing region) OpenAI-compatible API. Body: "model", "messages", "stream",
// then "max_tokens", "temperature", "tools" and "response_format" when the options set them. A
// plain answer gives the text, then the tool calls. Streams as SiliconFlow's. A 404 names the
// account's endpoint and region to check.
class VolcEngineProvider : public OpenAICompatibleProvider {
public:
    static constexpr auto kDefaultBaseUrl = "https://ark.cn-beijing.volces.com/api/v3";
    static constexpr auto kApiHost = "ark.cn-beijing.volces.com";
    // The account's model deployment that the 404 text asks to check.
    static constexpr auto kEndpointId = "ep-20250301120000-qdesk";

    explicit VolcEngineProvider(QString defaultBaseUrl = QString::fromLatin1(kDefaultBaseUrl));

    QString id() const override { return QStringLiteral("volcengine"); }
    QString name() const override { return QStringLiteral("VolcEngine (火山引擎)"); }

    ProviderException handleError(const ProviderHttpError& error) const override;
    ChatCompletionResponse parseResponse(const Json& json) const override;

    Json buildRequestData(const QList<Message>& messages, const QString& model, const OptionMap& options,
                          bool stream) const override;
};

}  // namespace qd::tessary
