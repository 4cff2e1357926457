#include "tessary/core/provider/providers/openai_provider.h"

#include "framework/core/errors.h"
#include "tessary/core/provider/models/json_values.h"

namespace qd::tessary {

using framework::JsonError;
using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

OpenAICompatibleSettings openAISettings(QString defaultBaseUrl) {
    OpenAICompatibleSettings settings;
    settings.messageName = QStringLiteral("OpenAI");
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(60000);
    settings.logs = false;
    return settings;
}

std::optional<Json> convertPart(const ContentPart& part) {
    Json out = Json::object();
    if (const auto* text = std::get_if<TextContent>(&part)) {
        out["type"] = "text";
        out["text"] = toUtf8(text->text);
    } else if (const auto* image = std::get_if<ImageContent>(&part)) {
        out["type"] = "image_url";
        out["image_url"] = Json::object({{"url", toUtf8(image->image)}});
    } else if (const auto* call = std::get_if<ToolCallContent>(&part)) {
        out["id"] = toUtf8(call->id);
        out["type"] = "function";
        out["function"] = Json::object({{"name", toUtf8(call->name)}, {"arguments", call->arguments}});
    } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
        out["role"] = "tool";
        out["tool_call_id"] = toUtf8(result->toolCallId);
        out["content"] = result->content;
    } else {
        return std::nullopt;  // reasoning is not sent back
    }
    return out;
}

ToolCallContent functionCallPart(const Json& element) {
    ToolCallContent call;
    call.id = textEntry(element, "id");
    const Json* function = objectEntry(element, "function");
    if (!function) {
        return call;
    }
    call.name = textEntry(*function, "name");
    const auto arguments = function->find("arguments");
    if (arguments != function->end() && !arguments->is_null()) {
        if (!arguments->is_object()) {
            throw JsonError(QStringLiteral("The arguments of a function_call are not an object"),
                            QStringLiteral("function.arguments"));
        }
        call.arguments = *arguments;
    }
    return call;
}

}  // namespace

OpenAIProvider::OpenAIProvider(QString defaultBaseUrl)
    : OpenAICompatibleProvider(openAISettings(std::move(defaultBaseUrl))) {}

ChunkStream OpenAIProvider::sendStreamChatCompletions(QList<Message> messages, QString model,
                                                      OptionMap options) {
    return BaseProvider::sendStreamChatCompletions(std::move(messages), std::move(model), std::move(options));
}

Json OpenAIProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                      const OptionMap& options, bool) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    body["messages"] = convertToOpenAIFormat(messages);
    body["max_tokens"] =
        isOptionSet(options, "max_tokens") ? *optionValue(options, "max_tokens") : Json(kDefaultMaxTokens);
    copySetOptions(body, options, {"temperature", "top_p", "stream", "response_format"});
    return body;
}

Json OpenAIProvider::convertToOpenAIFormat(const QList<Message>& messages) {
    Json out = Json::array();
    for (const Message& message : messages) {
        Json entry = Json::object();
        entry["role"] = std::string(enumKey(message.role));
        Json parts = Json::array();
        for (const ContentPart& part : message.content) {
            if (std::optional<Json> converted = convertPart(part)) {
                parts.push_back(std::move(*converted));
            }
        }
        if (!parts.empty()) {
            entry["content"] = std::move(parts);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

QList<ContentPart> OpenAIProvider::parseResponseContent(const Json& content) {
    QList<ContentPart> parts;
    if (content.is_string()) {
        parts.append(TextContent{textOf(content)});
        return parts;
    }
    if (!content.is_array()) {
        return parts;
    }
    for (const Json& element : content) {
        if (element.is_string()) {
            parts.append(TextContent{textOf(element)});
            continue;
        }
        const std::string type =
            element.is_object() && element.contains("type") && element["type"].is_string()
                ? element["type"].get<std::string>()
                : std::string();
        if (type == "text") {
            parts.append(TextContent{textEntry(element, "text")});
        } else if (type == "function_call") {
            parts.append(functionCallPart(element));
        } else {
            parts.append(TextContent{jsonText(element)});
        }
    }
    return parts;
}

ChatCompletionResponse OpenAIProvider::parseResponse(const Json& json) const {
    if (!json.is_object()) {
        throw JsonError(QStringLiteral("The answer is not a JSON object"));
    }
    Message reply;
    reply.role = MessageRole::assistant;
    const auto choices = json.find("choices");
    if (choices != json.end() && !choices->is_null()) {
        if (!choices->is_array()) {
            throw JsonError(QStringLiteral("The answer's choices are not a list"), QStringLiteral("choices"));
        }
        if (choices->empty()) {
            throw JsonError(QStringLiteral("The answer's choices are empty"), QStringLiteral("choices"));
        }
        const Json& first = choices->front();
        if (!first.is_object()) {
            throw JsonError(QStringLiteral("The first choice is not an object"),
                            QStringLiteral("choices[0]"));
        }
        const auto message = first.find("message");
        if (message != first.end() && !message->is_null()) {
            if (!message->is_object()) {
                throw JsonError(QStringLiteral("The answer's message is not an object"),
                                QStringLiteral("choices[0].message"));
            }
            if (const auto content = message->find("content");
                content != message->end() && !content->is_null()) {
                reply.content = parseResponseContent(*content);
            }
            reply.content += readToolCalls(*message, false);
        }
    }
    ChatCompletionResponse response;
    response.id = textEntry(json, "id");
    response.model = textEntry(json, "model");
    response.messages = {std::move(reply)};
    response.usage = readUsage(json);
    return response;
}

ProviderException OpenAIProvider::handleError(const ProviderHttpError& error) const {
    return commonError(error, false);
}

}  // namespace qd::tessary
