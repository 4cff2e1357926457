#include "tessary/core/provider/providers/pllm_provider.h"

namespace qd::tessary {

using namespace openai_wire;

PllmProvider::PllmProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(OpenAICompatibleSettings::streaming(
          QStringLiteral("PLLM"), std::move(defaultBaseUrl), 120000, false,
          EventStreamSettings{NonObjectData::Plain, StreamEndChunk::Stop,
                              QStringLiteral("✅ PLLM stream completed")})) {}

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
    Json body = chatBody(messages, model, stream);
    body["chat_template_kwargs"] = chatTemplateKwargs(options);
    copySetOptions(body, options, {"max_tokens", "temperature", "tools", "response_format"});
    return body;
}

ChatCompletionResponse PllmProvider::parseResponse(const Json& json) const {
    return readTextAndToolCalls(json);
}

ProviderException PllmProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, false);
    return commonError(error, true);
}

}  // namespace qd::tessary
