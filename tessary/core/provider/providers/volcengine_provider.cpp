#include "tessary/core/provider/providers/volcengine_provider.h"

namespace qd::tessary {

using namespace openai_wire;

VolcEngineProvider::VolcEngineProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(OpenAICompatibleSettings::streaming(
          QStringLiteral("VolcEngine"), std::move(defaultBaseUrl), 60000, true,
          EventStreamSettings{NonObjectData::Tolerant, StreamEndChunk::EndMarker,
                              QStringLiteral("✅ Stream completed")})) {}

Json VolcEngineProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                          const OptionMap& options, bool stream) const {
    Json body = chatBody(messages, model, stream);
    copySetOptions(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

ChatCompletionResponse VolcEngineProvider::parseResponse(const Json& json) const {
    return readTextAndToolCalls(json);
}

ProviderException VolcEngineProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, true);
    if (error.statusCode() == 404) {
        return endpointNotFound(
            {QStringLiteral("The endpoint ID \"%1\" is correct and active").arg(QLatin1String(kEndpointId)),
             QStringLiteral("The endpoint is deployed in the Beijing region (%1)")
                 .arg(QLatin1String(kApiHost)),
             QStringLiteral("The endpoint supports chat completions"),
             QStringLiteral("The API Key has access to this endpoint")},
            error);
    }
    return commonError(error, true);
}

}  // namespace qd::tessary
