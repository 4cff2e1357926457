#include "tessary/core/provider/providers/pllm_provider.h"

namespace qd::tessary {

using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

OpenAICompatibleSettings pllmSettings(QString defaultBaseUrl) {
    OpenAICompatibleSettings settings;
    settings.messageName = QStringLiteral("PLLM");
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(120000);
    settings.stream = EventStreamSettings{NonObjectData::Plain, StreamEndChunk::Stop,
                                          QStringLiteral("✅ PLLM stream completed")};
    return settings;
}

}  // namespace

PllmProvider::PllmProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(pllmSettings(std::move(defaultBaseUrl))) {}

Json PllmProvider::chatTemplateKwargs(const OptionMap& options) {
    Json kwargs = Json::object();
    if (const Json* given = optionValue(options, "chat_template_kwargs"); given && given->is_object()) {
        kwargs = *given;
    }
    const auto thinking = kwargs.find("enable_thinking");
    if (thinking == kwargs.end() || thinking->is_null()) {
        kwargs["enable_thinking"] = false;
    }
    return kwargs;
}

Json PllmProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                    const OptionMap& options, bool stream) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
    body["chat_template_kwargs"] = chatTemplateKwargs(options);
    copySetOptions(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

ChatCompletionResponse PllmProvider::parseResponse(const Json& json) const {
    return readStrictAnswer(json, [](const Json& message) {
        return readContentText(message) + readToolCalls(message, false);
    });
}

ProviderException PllmProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, false);
    return commonError(error, true);
}

}  // namespace qd::tessary
