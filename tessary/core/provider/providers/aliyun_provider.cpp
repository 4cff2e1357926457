#include "tessary/core/provider/providers/aliyun_provider.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/models/json_values.h"

#include <QStringList>

#include <array>

namespace qd::tessary {

using framework::JsonError;
using framework::detail::toUtf8;
using namespace openai_wire;

namespace {

const QString kName = QStringLiteral("Aliyun Bailian");
const QString kBadRequestPrefix = QStringLiteral("Aliyun Bailian API error (400): ");

constexpr std::array<QLatin1String, 8> kKnownPrefixes{
    QLatin1String("qwen-"), QLatin1String("qwen3"),     QLatin1String("deepseek-"), QLatin1String("llama-"),
    QLatin1String("yi-"),   QLatin1String("baichuan-"), QLatin1String("chatglm-"),  QLatin1String("pllm-")};

constexpr std::array<std::string_view, 6> kErrorKeys{"error",  "message", "msg",
                                                     "detail", "reason",  "description"};

OpenAICompatibleSettings aliyunSettings(QString defaultBaseUrl, std::chrono::milliseconds errorBodyWait) {
    OpenAICompatibleSettings settings = OpenAICompatibleSettings::streaming(
        kName, std::move(defaultBaseUrl), 60000, true,
        EventStreamSettings{NonObjectData::Tolerant, StreamEndChunk::EndMarker,
                            QStringLiteral("✅ Stream completed")});
    settings.errorBodyWait = errorBodyWait;
    return settings;
}

bool hasValue(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

// A tool's function name for logs: "unknown" without one, "invalid" when the tool is no map.
QString toolName(const Json& tool) {
    const Json* function = objectEntry(tool, "function");
    if (!tool.is_object() || !function) {
        return QStringLiteral("invalid");
    }
    return hasValue(*function, "name") ? textOf((*function)["name"]) : QStringLiteral("unknown");
}

QStringList toolNames(const Json& tools) {
    QStringList names;
    for (const Json& tool : tools) {
        names.append(toolName(tool));
    }
    return names;
}

qsizetype listSize(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? qsizetype(it->size()) : 0;
}

// The message of an "error" object: its message, else its type, else `fallback`.
std::optional<QString> errorObjectMessage(const Json& error) {
    if (hasValue(error, "message")) {
        return textOf(error["message"]);
    }
    if (hasValue(error, "type")) {
        return textOf(error["type"]);
    }
    return std::nullopt;
}

Json parsedOrThrow(const std::string& text) {
    Json json = framework::parseJson(text);
    if (json.is_discarded()) {
        throw JsonError(QStringLiteral("The error body is not JSON"));
    }
    return json;
}

// The part of a streamed error body after its last "data: ", when it gives a message.
std::optional<QString> lastDataLineError(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1String("data: "));
    const QString piece = text.mid(at + 6).trimmed();
    if (piece.isEmpty() || piece == QLatin1String("[DONE]")) {
        return QStringLiteral("Unknown error (empty response)");
    }
    const Json json = parsedOrThrow(toUtf8(piece));  // a failure here gives the text itself
    if (!json.is_object()) {
        return std::nullopt;
    }
    if (hasValue(json, "error")) {
        const Json& error = json["error"];
        if (!error.is_object()) {
            return textOf(error);
        }
        return errorObjectMessage(error).value_or(jsonText(error));
    }
    if (hasValue(json, "message")) {
        const QString code = hasValue(json, "code") ? textOf(json["code"]) : QStringLiteral("error");
        return code + QStringLiteral(": ") + textOf(json["message"]);
    }
    if (hasValue(json, "code")) {
        return u'[' + textOf(json["code"]) + QStringLiteral("] Unknown error");
    }
    return std::nullopt;
}

// The whole body as JSON: its error's message, else its message, else its rendering.
QString wholeBodyError(const QString& text) {
    const Json json = parsedOrThrow(toUtf8(text));
    if (!json.is_object()) {
        return text;
    }
    const Json* chosen = nullptr;
    if (hasValue(json, "error")) {
        const Json& error = json["error"];
        if (!error.is_object()) {
            throw JsonError(QStringLiteral("The error is not an object"));
        }
        if (hasValue(error, "message")) {
            chosen = &error["message"];
        }
    }
    if (!chosen && hasValue(json, "message")) {
        chosen = &json["message"];
    }
    if (!chosen) {
        return jsonText(json);
    }
    if (!chosen->is_string()) {
        throw JsonError(QStringLiteral("The error message is not a text"));
    }
    return textOf(*chosen);
}

// How reading a failed streaming request's body ended, as text.
QString errorStreamText(const StreamedErrorBody& body) {
    switch (body.end) {
        case StreamedErrorBody::End::Complete:
            return QString::fromUtf8(body.bytes);
        case StreamedErrorBody::End::Failed:
            return QStringLiteral("Failed to read error stream: ") + body.failure;
        case StreamedErrorBody::End::TimedOut:
            break;
    }
    return QStringLiteral("Timeout reading error stream");
}

}  // namespace

AliyunProvider::AliyunProvider(QString defaultBaseUrl, std::chrono::milliseconds errorBodyWait)
    : OpenAICompatibleProvider(aliyunSettings(std::move(defaultBaseUrl), errorBodyWait)) {}

bool AliyunProvider::requiresJsonInstruction(const Json& responseFormat) {
    if (!responseFormat.is_object() || !hasValue(responseFormat, "type")) {
        return false;
    }
    const QString type = textOf(responseFormat["type"]);
    return type == QLatin1String("json_object") || type == QLatin1String("json_schema");
}

bool AliyunProvider::messagesContainJson(const Json& converted) {
    for (const Json& message : converted) {
        const auto content = message.find("content");
        const QString text = content == message.end() ? QStringLiteral("null") : textOf(*content);
        if (text.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool AliyunProvider::isThinkingModel(const QString& model) {
    const QString lower = model.toLower();
    return lower.startsWith(QLatin1String("qwen3.")) || lower.contains(QLatin1String("thinking")) ||
           lower.contains(QLatin1String("reasoning"));
}

bool AliyunProvider::hasKnownModelPrefix(const QString& model) {
    const QString lower = model.toLower();
    for (const QLatin1String prefix : kKnownPrefixes) {
        if (lower.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

Json AliyunProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                      const OptionMap& options, bool stream) const {
    Json body = chatBody(messages, model, stream);
    Json& converted = body["messages"];
    const Json* responseFormat = optionValue(options, "response_format");
    if (responseFormat && requiresJsonInstruction(*responseFormat) && !messagesContainJson(converted)) {
        converted.insert(converted.begin(),
                         Json::object({{"role", "system"}, {"content", "Return valid JSON only."}}));
    }
    copySetOptions(body, options, {"max_tokens", "temperature", "top_p"});
    if (!stream) {
        const Json* tools = optionValue(options, "tools");
        if (tools && !tools->is_null() && !(tools->is_array() && tools->empty())) {
            body["tools"] = *tools;
        }
    }
    copySetOptions(body, options, {"response_format", "enable_thinking"});
    return body;
}

Json AliyunProvider::requestBody(const QList<Message>& messages, const QString& model,
                                 const OptionMap& options, bool stream) const {
    Json body = buildRequestData(messages, model, options, stream);
    if (!stream) {
        return body;
    }
    if (const Json* tools = optionValue(options, "tools"); tools && !tools->is_null()) {
        if (!tools->is_array()) {
            throw JsonError(QStringLiteral("The option tools must be a list"), QStringLiteral("tools"));
        }
        if (tools->empty()) {
            qCDebug(lcTessary).noquote() << QStringLiteral(
                "🔧 Skipping empty tools array (Aliyun requires non-empty tools or omit the field)");
        } else {
            body["tools"] = *tools;
            qCDebug(lcTessary).noquote()
                << QStringLiteral("🔧 Sending %1 tools to ").arg(tools->size()) + kName;
            qCDebug(lcTessary).noquote()
                << QStringLiteral("📋 Tool names: ") + toolNames(*tools).join(QStringLiteral(", "));
        }
    }
    copySetOptions(body, options, {"incremental_output"});
    if (isOptionSet(options, "enable_thinking")) {
        qCDebug(lcTessary).noquote() << QStringLiteral("🧠 Thinking mode enabled: ") +
                                            textOf(*optionValue(options, "enable_thinking"));
    } else if (isThinkingModel(model)) {
        body["enable_thinking"] = true;
        qCDebug(lcTessary).noquote() << QStringLiteral("🧠 Auto-enabled thinking mode for model: ") + model;
    }
    return body;
}

void AliyunProvider::beforeStreamingRequest(const QString& model) const {
    if (!hasKnownModelPrefix(model)) {
        qCWarning(lcTessary).noquote()
            << QStringLiteral("⚠️  Unknown model name format: \"") + model + u'"';
        qCWarning(lcTessary).noquote()
            << QStringLiteral("   Please verify the model name in your provider configuration.");
    }
}

ChatCompletionResponse AliyunProvider::parseResponse(const Json& json) const {
    return readStrictAnswer(json, [](const Json& message) {
        QList<ContentPart> parts;
        for (ContentPart& text : readContentText(message)) {
            if (!std::get<TextContent>(text).text.isEmpty()) {
                parts.append(std::move(text));
            }
        }
        return parts + readToolCalls(message, true);
    });
}

QString AliyunProvider::parseStreamError(const QString& text) {
    try {
        if (text.contains(QLatin1String("data: "))) {
            if (std::optional<QString> message = lastDataLineError(text)) {
                return *message;
            }
        }
        return wholeBodyError(text);
    } catch (const std::exception&) {
        return text.isEmpty() ? QStringLiteral("Unknown error") : text;
    }
}

QString AliyunProvider::badRequestDetail(const Json& data) {
    if (data.is_object()) {
        if (data.contains("error")) {
            const Json& error = data["error"];
            if (error.is_object()) {
                return errorObjectMessage(error).value_or(QStringLiteral("Unknown error"));
            }
            return textOf(error);
        }
        if (data.contains("code") || data.contains("message")) {
            return u'[' + (hasValue(data, "code") ? textOf(data["code"]) : QStringLiteral("unknown")) +
                   QStringLiteral("] ") +
                   (hasValue(data, "message") ? textOf(data["message"]) : QStringLiteral("No message"));
        }
        if (data.contains("output")) {
            const Json& output = data["output"];
            return output.is_object() && output.contains("error") ? textOf(output["error"])
                                                                  : QStringLiteral("Unknown 400 error");
        }
        for (const std::string_view key : kErrorKeys) {
            if (hasValue(data, key)) {
                return textOf(data[std::string(key)]);
            }
        }
        return jsonText(data);
    }
    if (data.is_string() && !data.get_ref<const std::string&>().empty()) {
        return textOf(data);
    }
    return QStringLiteral("Unknown 400 error");
}

ProviderException AliyunProvider::handleError(const ProviderHttpError& error) const {
    const std::optional<int> status = error.statusCode();
    const Json data = error.response() ? error.response()->data : Json();
    qCCritical(lcTessary).noquote() << QStringLiteral("🔍 Aliyun Bailian Error Details:");
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Status Code: ") +
                                           (status ? QString::number(*status) : QStringLiteral("null"));
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Response Type: ") +
                                           (error.response() ? QString::fromLatin1(data.type_name())
                                                             : QStringLiteral("null"));
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Request URI: ") +
                                           error.requestUrl().toDisplayString(QUrl::RemoveUserInfo);
    const Json& request = error.requestBody();
    if (request.is_object()) {
        qCCritical(lcTessary).noquote()
            << QStringLiteral("  - Request Model: ") +
                   (hasValue(request, "model") ? textOf(request["model"]) : QStringLiteral("null"));
        qCCritical(lcTessary).noquote()
            << QStringLiteral("  - Request Messages Count: %1").arg(listSize(request, "messages"));
        const qsizetype tools = listSize(request, "tools");
        qCCritical(lcTessary).noquote() << QStringLiteral("  - Request Tools Count: %1").arg(tools);
        if (tools > 0) {
            qCCritical(lcTessary).noquote() << QStringLiteral("  - Tool Names: [") +
                                                   toolNames(request["tools"]).join(QStringLiteral(", ")) +
                                                   u']';
        }
    }

    switch (status.value_or(0)) {
        case 400: {
            if (data.is_object()) {
                qCCritical(lcTessary).noquote() << QStringLiteral("  - Response Data: ") + sizeNote(data);
            } else if (data.is_string() && !data.get_ref<const std::string&>().empty()) {
                qCCritical(lcTessary).noquote()
                    << QStringLiteral("  - Response Data (String): ") + sizeNote(data);
            }
            const QString detail = badRequestDetail(data);
            qCCritical(lcTessary).noquote()
                << QStringLiteral("  - Parsed Error Message: %1 characters").arg(detail.size());
            return ProviderException(kBadRequestPrefix + detail);
        }
        case 401:
            return ProviderException(QStringLiteral("Invalid API Key for Aliyun Bailian (DashScope)"));
        case 404:
            return endpointNotFound(
                {QStringLiteral("The model name is correct (e.g., qwen-turbo, qwen-plus, qwen-max)"),
                 QStringLiteral("The API endpoint URL is correct"),
                 QStringLiteral("The API Key has access to this model")},
                error);
        case 429:
            return ProviderException(QStringLiteral("Rate limit exceeded for Aliyun Bailian"));
        case 500:
        case 502:
        case 503:
            return ProviderException(
                QStringLiteral("Aliyun Bailian service error (%1). Please try again later.\nResponse: ")
                    .arg(*status) +
                textOf(data));
        default:
            break;
    }
    return ProviderException(QStringLiteral("Aliyun Bailian API request failed: ") + error.description());
}

ProviderException AliyunProvider::streamingError(const ProviderHttpError& error) const {
    if (!error.response() || !error.response()->streamedBody) {
        return handleError(error);
    }
    const QString text = errorStreamText(*error.response()->streamedBody);
    qCCritical(lcTessary).noquote()
        << QStringLiteral("🔴 Aliyun Bailian Error Response Body: %1 characters").arg(text.size());
    return ProviderException(kBadRequestPrefix + parseStreamError(text));
}

}  // namespace qd::tessary
