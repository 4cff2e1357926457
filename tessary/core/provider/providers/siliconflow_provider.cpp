#include "tessary/core/provider/providers/siliconflow_provider.h"

namespace qd::tessary {

using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

OpenAICompatibleSettings siliconFlowSettings(QString defaultBaseUrl) {
    OpenAICompatibleSettings settings;
    settings.messageName = QStringLiteral("SiliconFlow");
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(60000);
    settings.setupLogShowsModel = true;
    settings.stream = EventStreamSettings{NonObjectData::Tolerant, StreamEndChunk::EndMarker,
                                          QStringLiteral("✅ Stream completed")};
    return settings;
}

}  // namespace

SiliconFlowProvider::SiliconFlowProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(siliconFlowSettings(std::move(defaultBaseUrl))) {}

Json SiliconFlowProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                           const OptionMap& options, bool stream) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
    if (stream) {
        copySetOptions(body, options, {"max_tokens", "temperature", "response_format"});
        body["enable_thinking"] =
            isOptionSet(options, "enable_thinking") ? *optionValue(options, "enable_thinking") : Json(true);
        copySetOptions(body, options, {"tools"});
    } else {
        copySetOptions(body, options, {"max_tokens", "temperature", "tools", "response_format", "enable_thinking"});
    }
    return body;
}

ChatCompletionResponse SiliconFlowProvider::parseResponse(const Json& json) const {
    return readStrictAnswer(json, [](const Json& message) {
        return readContentText(message) + readToolCalls(message, false);
    });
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
