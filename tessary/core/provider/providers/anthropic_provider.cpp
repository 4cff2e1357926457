#include "tessary/core/provider/providers/anthropic_provider.h"

#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "tessary/core/provider/models/json_values.h"
#include "tessary/core/provider/providers/provider_http_client.h"

#include <QStringList>

namespace qd::tessary {

using framework::JsonError;
using framework::detail::toUtf8;

namespace {

const QString kMessagesPath = QStringLiteral("/v1/messages");

bool hasValue(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QString textOf(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : jsonText(value);
}

// A text entry of an answer block: "" when absent or null.
QString blockText(const Json& block, std::string_view key) {
    const auto it = block.find(key);
    if (it == block.end() || it->is_null()) {
        return QString();
    }
    if (!it->is_string()) {
        throw JsonError(QStringLiteral("An answer block's entry is not a text"),
                        QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

qint64 count(const Json& usage, std::string_view key) {
    const auto it = usage.find(key);
    if (it == usage.end() || it->is_null()) {
        return 0;
    }
    if (it->is_number_integer()) {
        return it->get<qint64>();
    }
    if (it->is_number_float() && it->get<double>() == double(qint64(it->get<double>()))) {
        return qint64(it->get<double>());
    }
    throw JsonError(QStringLiteral("A token count is not a whole number"),
                    QStringLiteral("usage.") + QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// The text of every system message whose first part is a text, blank-line separated.
QString systemText(const QList<Message>& messages) {
    QStringList texts;
    for (const Message& message : messages) {
        if (message.role != MessageRole::system || message.content.isEmpty()) {
            continue;
        }
        if (const auto* text = std::get_if<TextContent>(&message.content.front())) {
            texts.append(text->text);
        }
    }
    return texts.join(QStringLiteral("\n\n"));
}

Json convertPart(const ContentPart& part) {
    Json out = Json::object();
    if (const auto* thinking = std::get_if<ThinkingContent>(&part)) {
        out["type"] = "thinking";
        out["thinking"] = toUtf8(thinking->text);
    } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
        out["type"] = "tool_result";
        out["tool_use_id"] = toUtf8(result->toolCallId);
        out["content"] = result->content;
    } else if (const auto* call = std::get_if<ToolCallContent>(&part)) {
        out["type"] = "tool_use";
        out["id"] = toUtf8(call->id);
        out["name"] = toUtf8(call->name);
        out["input"] = call->arguments;
    } else if (const auto* image = std::get_if<ImageContent>(&part)) {
        const qsizetype comma = image->image.lastIndexOf(u',');
        Json source = Json::object();
        source["type"] = "base64";
        source["media_type"] = toUtf8(image->mediaType);
        source["data"] = toUtf8(comma < 0 ? image->image : image->image.mid(comma + 1));
        out["type"] = "image";
        out["source"] = std::move(source);
    } else {
        out["type"] = "text";
        out["text"] = toUtf8(std::get<TextContent>(part).text);
    }
    return out;
}

Json convertMessages(const QList<Message>& messages) {
    Json out = Json::array();
    for (const Message& message : messages) {
        if (message.role == MessageRole::system) {
            continue;
        }
        Json content = Json::array();
        for (const ContentPart& part : message.content) {
            content.push_back(convertPart(part));
        }
        Json entry = Json::object();
        entry["role"] =
            message.role == MessageRole::tool ? std::string("user") : std::string(enumKey(message.role));
        entry["content"] = std::move(content);
        out.push_back(std::move(entry));
    }
    return out;
}

// A tool in Anthropic form as it is; one in the OpenAI function form converted.
Json convertTool(const Json& tool) {
    if (!tool.is_object()) {
        throw InvalidArgumentError(QStringLiteral("tools"), QStringLiteral("tool must be an object"),
                                   jsonText(tool));
    }
    if (hasValue(tool, "name") && tool.contains("input_schema") && tool["input_schema"].is_object()) {
        return tool;
    }
    const auto function = tool.find("function");
    if (function == tool.end() || !function->is_object()) {
        throw InvalidArgumentError(QStringLiteral("tools"), QStringLiteral("missing function definition"),
                                   jsonText(tool));
    }
    Json out = Json::object();
    out["name"] = hasValue(*function, "name") ? toUtf8(textOf((*function)["name"])) : std::string();
    if (hasValue(*function, "description")) {
        out["description"] = (*function)["description"];
    }
    const auto parameters = function->find("parameters");
    out["input_schema"] = parameters != function->end() && parameters->is_object()
                              ? *parameters
                              : Json::object({{"type", "object"}});
    return out;
}

ContentPart answerBlock(const Json& block) {
    if (block.is_string()) {
        return TextContent{textOf(block)};
    }
    if (!block.is_object()) {
        throw JsonError(QStringLiteral("An answer block is neither a text nor an object"),
                        QStringLiteral("content"));
    }
    const QString type = hasValue(block, "type") ? textOf(block["type"]) : QString();
    if (type == QLatin1String("text")) {
        return TextContent{blockText(block, "text")};
    }
    if (type == QLatin1String("thinking")) {
        return ThinkingContent{blockText(block, "thinking"), std::nullopt};
    }
    if (type == QLatin1String("tool_use")) {
        ToolCallContent call;
        call.id = blockText(block, "id");
        call.name = blockText(block, "name");
        if (hasValue(block, "input")) {
            if (!block["input"].is_object()) {
                throw JsonError(QStringLiteral("A tool_use input is not an object"), QStringLiteral("input"));
            }
            call.arguments = block["input"];
        }
        return call;
    }
    return TextContent{jsonText(block)};
}

}  // namespace

AnthropicProvider::AnthropicProvider(QString defaultBaseUrl) {
    defaultConfig_.baseURL = std::move(defaultBaseUrl);
    defaultConfig_.timeout = kDefaultTimeoutMs;
    defaultConfig_.useCompletionUrls = false;
    defaultConfig_.headers = Json::object({{"anthropic-version", kApiVersion}});
}

Json AnthropicProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                         const OptionMap& options) const {
    Json body = Json::object();
    body["model"] = toUtf8(model);
    if (const QString system = systemText(messages); !system.isEmpty()) {
        body["system"] = toUtf8(system);
    }
    body["messages"] = convertMessages(messages);
    body["max_tokens"] =
        isOptionSet(options, "max_tokens") ? *optionValue(options, "max_tokens") : Json(kDefaultMaxTokens);
    for (const char* key : {"temperature", "top_p", "stream", "thinking"}) {
        if (isOptionSet(options, key)) {
            body[key] = *optionValue(options, key);
        }
    }
    if (const Json* tools = optionValue(options, "tools"); tools && tools->is_array() && !tools->empty()) {
        Json converted = Json::array();
        for (const Json& tool : *tools) {
            converted.push_back(convertTool(tool));
        }
        body["tools"] = std::move(converted);
    }
    if (isOptionSet(options, "tool_choice")) {
        body["tool_choice"] = *optionValue(options, "tool_choice");
    }
    return body;
}

QCoro::Task<ChatCompletionResponse> AnthropicProvider::sendChatCompletions(QList<Message> messages,
                                                                           QString model, OptionMap options) {
    ProviderHttpSettings http;
    const Json* baseUrl = optionValue(options, "baseUrl");
    http.baseUrl =
        baseUrl && !baseUrl->is_null() ? textOf(*baseUrl) : defaultConfig_.baseURL.value_or(QString());
    const auto timeout = ProviderHttpSettings::timeoutOption(
        options, std::chrono::milliseconds(defaultConfig_.timeout.value_or(0)));
    http.connectTimeout = timeout;
    http.receiveTimeout = timeout;
    if (isOptionSet(options, "apiKey")) {
        http.headers.set("x-api-key", textOf(*optionValue(options, "apiKey")).toUtf8());
    }
    http.headers.set("anthropic-version", kApiVersion);
    http.headers.set("content-type", "application/json");
    for (const auto& [name, value] : defaultConfig_.headers.items()) {
        http.headers.set(QByteArray::fromStdString(name), textOf(value).toUtf8());
    }
    http.addOptionHeaders(options);
    Json body = buildRequestData(messages, model, options);

    const Json answer = co_await ProviderHttpClient::postForObject(
        std::move(http), kMessagesPath, std::move(body),
        [this](const ProviderHttpError& error) { return handleError(error); });
    co_return parseResponse(answer);
}

ChunkStream AnthropicProvider::sendStreamChatCompletions(QList<Message> messages, QString model,
                                                         OptionMap options) {
    OptionMap single = options.is_object() ? options : OptionMap::object();
    single["stream"] = false;
    const ChatCompletionResponse response =
        co_await sendChatCompletions(std::move(messages), std::move(model), std::move(single));
    co_yield answerChunk(response);
}

Chunk AnthropicProvider::answerChunk(const ChatCompletionResponse& response) {
    Json delta = Json::object();
    bool calls = false;
    if (!response.messages.isEmpty()) {
        const Message& message = response.messages.front();
        if (const std::optional<QString> text = message.text(); text && !text->isEmpty()) {
            delta["content"] = toUtf8(*text);
        }
        Json toolCalls = Json::array();
        for (const ContentPart& part : message.content) {
            if (const auto* call = std::get_if<ToolCallContent>(&part)) {
                Json function = Json::object();
                function["name"] = toUtf8(call->name);
                function["arguments"] = framework::canonicalJson(call->arguments).toStdString();
                Json entry = Json::object();
                entry["index"] = toolCalls.size();
                entry["id"] = toUtf8(call->id);
                entry["function"] = std::move(function);
                toolCalls.push_back(std::move(entry));
            }
        }
        if (!toolCalls.empty()) {
            delta["tool_calls"] = std::move(toolCalls);
            calls = true;
        }
    }
    Json choice = Json::object();
    choice["delta"] = std::move(delta);
    choice["finish_reason"] = calls ? "tool_calls" : "stop";
    Json chunk = Json::object();
    chunk["choices"] = Json::array({std::move(choice)});
    return chunk;
}

ChatCompletionResponse AnthropicProvider::parseResponse(const Json& json) const {
    if (!json.is_object()) {
        throw JsonError(QStringLiteral("The answer is not a JSON object"));
    }
    Message reply;
    reply.role = MessageRole::assistant;
    if (const auto content = json.find("content"); content != json.end()) {
        if (content->is_string()) {
            reply.content.append(TextContent{textOf(*content)});
        } else if (content->is_array()) {
            for (const Json& block : *content) {
                reply.content.append(answerBlock(block));
            }
        }
    }
    ChatCompletionResponse response;
    response.id = blockText(json, "id");
    response.model = blockText(json, "model");
    response.messages = {std::move(reply)};
    if (const auto usage = json.find("usage"); usage != json.end() && usage->is_object()) {
        response.usage.promptTokens = count(*usage, "input_tokens");
        response.usage.completionTokens = count(*usage, "output_tokens");
        response.usage.promptCacheReadTokens = count(*usage, "cache_read_input_tokens");
        response.usage.promptCacheWriteTokens = count(*usage, "cache_creation_input_tokens");
    }
    response.usage.totalTokens = response.usage.promptTokens + response.usage.completionTokens;
    return response;
}

ProviderException AnthropicProvider::handleError(const ProviderHttpError& error) const {
    const std::optional<int> status = error.statusCode();
    if (status == 401) {
        return ProviderException(QStringLiteral("Invalid API Key for Anthropic"));
    }
    if (status == 429) {
        return ProviderException(QStringLiteral("Rate limit exceeded for Anthropic"));
    }
    if (status == 400) {
        const Json& data = error.response()->data;
        if (data.is_object() && data.contains("error")) {
            const Json& detail = data["error"];
            const QString message = detail.is_object() && hasValue(detail, "message")
                                        ? textOf(detail["message"])
                                        : QStringLiteral("Unknown error");
            return ProviderException(QStringLiteral("Anthropic API error: ") + message);
        }
    }
    return ProviderException(QStringLiteral("Anthropic API request failed: ") + error.description());
}

}  // namespace qd::tessary
