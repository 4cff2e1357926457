#include "tessary/core/provider/providers/volcengine_provider.h"

namespace qd::tessary {

using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

OpenAICompatibleSettings volcEngineSettings(QString defaultBaseUrl) {
    OpenAICompatibleSettings settings;
    settings.messageName = QStringLiteral("VolcEngine");
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(60000);
    settings.setupLogShowsModel = true;
    settings.stream = EventStreamSettings{NonObjectData::Tolerant, StreamEndChunk::EndMarker,
                                          QStringLiteral("✅ Stream completed")};
    return settings;
}

}  // namespace

VolcEngineProvider::VolcEngineProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(volcEngineSettings(std::move(defaultBaseUrl))) {}

Json VolcEngineProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                          const OptionMap& options, bool stream) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
    copySetOptions(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

ChatCompletionResponse VolcEngineProvider::parseResponse(const Json& json) const {
    return readStrictAnswer(json, [](const Json& message) {
        return readContentText(message) + readToolCalls(message, false);
    });
}

ProviderException VolcEngineProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, true);
    if (error.statusCode() == 404) {
        return endpointNotFound(
            {QStringLiteral("The endpoint ID \"%1\" is correct and active").arg(QLatin1String(kEndpointId)),
             QStringLiteral("The endpoint is deployed in the Beijing region (%1)").arg(QLatin1String(kApiHost)),
             QStringLiteral("The endpoint supports chat completions"),
             QStringLiteral("The API Key has access to this endpoint")},
            error);
    }
    return commonError(error, true);
}

}  // namespace qd::tessary
