#include "tessary/core/provider/providers/deepseek_provider.h"

namespace qd::tessary {

using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

OpenAICompatibleSettings deepSeekSettings(QString defaultBaseUrl) {
    OpenAICompatibleSettings settings;
    settings.messageName = QStringLiteral("DeepSeek");
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(120000);
    settings.stream = EventStreamSettings{NonObjectData::Plain, StreamEndChunk::Stop,
                                          QStringLiteral("✅ DeepSeek stream completed")};
    return settings;
}

}  // namespace

DeepSeekProvider::DeepSeekProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(deepSeekSettings(std::move(defaultBaseUrl))) {}

Json DeepSeekProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                        const OptionMap& options, bool stream) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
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
