#include "tessary/core/provider/providers/siliconflow_provider.h"

namespace qd::tessary {

using namespace openai_wire;

SiliconFlowProvider::SiliconFlowProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(OpenAICompatibleSettings::streaming(
          QStringLiteral("SiliconFlow"), std::move(defaultBaseUrl), 60000, true,
          EventStreamSettings{NonObjectData::Tolerant, StreamEndChunk::EndMarker,
                              QStringLiteral("✅ Stream completed")})) {}

Json SiliconFlowProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                           const OptionMap& options, bool stream) const {
    Json body = chatBody(messages, model, stream);
    if (stream) {
        copySetOptions(body, options, {"max_tokens", "temperature", "response_format"});
        body["enable_thinking"] =
            isOptionSet(options, "enable_thinking") ? *optionValue(options, "enable_thinking") : Json(true);
        copySetOptions(body, options, {"tools"});
    } else {
        copySetOptions(body, options,
                       {"max_tokens", "temperature", "tools", "response_format", "enable_thinking"});
    }
    return body;
}

ChatCompletionResponse SiliconFlowProvider::parseResponse(const Json& json) const {
    return readTextAndToolCalls(json);
}

ProviderException SiliconFlowProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, true);
    if (error.statusCode() == 404) {
        return endpointNotFound({QStringLiteral("The model name is correct (e.g., Qwen/Qwen3-32B)"),
                                 QStringLiteral("The API endpoint is accessible"),
                                 QStringLiteral("The API Key has access to this model")},
                                error);
    }
    return commonError(error, true);
}

}  // namespace qd::tessary
