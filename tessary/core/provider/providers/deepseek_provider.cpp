#include "tessary/core/provider/providers/deepseek_provider.h"

namespace qd::tessary {

using namespace openai_wire;

DeepSeekProvider::DeepSeekProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(OpenAICompatibleSettings::streaming(
          QStringLiteral("DeepSeek"), std::move(defaultBaseUrl), 120000, false,
          EventStreamSettings{NonObjectData::Plain, StreamEndChunk::Stop,
                              QStringLiteral("✅ DeepSeek stream completed")})) {}

Json DeepSeekProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                        const OptionMap& options, bool stream) const {
    Json body = chatBody(messages, model, stream);
    copySetOptions(body, options,
                   {"max_tokens", "temperature", "tools", "response_format", "thinking", "reasoning_effort"});
    return body;
}

ChatCompletionResponse DeepSeekProvider::parseResponse(const Json& json) const {
    return readStrictAnswer(json, [](const Json& message) {
        QList<ContentPart> parts;
        const auto reasoning = message.find("reasoning_content");
        if (reasoning != message.end() && reasoning->is_string() &&
            !reasoning->get_ref<const std::string&>().empty()) {
            parts.append(ThinkingContent{textOf(*reasoning), QStringLiteral("reasoning_content")});
        }
        parts += readContentText(message);
        parts += readToolCalls(message, false);
        return parts;
    });
}

ProviderException DeepSeekProvider::handleError(const ProviderHttpError& error) const {
    logErrorDetails(error, false);
    return commonError(error, true);
}

}  // namespace qd::tessary
