#include "tessary/core/provider/providers/openai_compatible_provider.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/models/json_values.h"

namespace qd::tessary {

using framework::JsonError;

namespace {

const QString kChatPath = QStringLiteral("/chat/completions");

QString addressForLog(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

}  // namespace

namespace openai_wire {

void copySetOptions(Json& body, const OptionMap& options, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (const Json* value = optionValue(options, key); value && !value->is_null()) {
            body[std::string(key)] = *value;
        }
    }
}

QString textOf(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return jsonText(value);
}

QString textEntry(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return QString();
    }
    if (!it->is_string()) {
        throw JsonError(QStringLiteral("Expected a text under %1")
                            .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))),
                        QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

const Json* objectEntry(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

namespace {

qint64 countEntry(const Json& usage, std::string_view key) {
    const auto it = usage.find(key);
    if (it == usage.end() || it->is_null()) {
        return 0;
    }
    if (it->is_number_float()) {
        return qint64(it->get<double>());
    }
    if (it->is_number()) {
        return it->get<qint64>();
    }
    throw JsonError(QStringLiteral("A token count is not a number"),
                    QStringLiteral("usage.") + QString::fromUtf8(key.data(), qsizetype(key.size())));
}

}  // namespace

ChatCompletionUsage readUsage(const Json& answer) {
    ChatCompletionUsage usage;
    const auto it = answer.find("usage");
    if (it == answer.end() || it->is_null()) {
        return usage;
    }
    if (!it->is_object()) {
        throw JsonError(QStringLiteral("The answer's usage is not an object"), QStringLiteral("usage"));
    }
    usage.promptTokens = countEntry(*it, "prompt_tokens");
    usage.completionTokens = countEntry(*it, "completion_tokens");
    usage.totalTokens = countEntry(*it, "total_tokens");
    return usage;
}

QList<ContentPart> readToolCalls(const Json& message, bool warnOnRawArguments) {
    QList<ContentPart> parts;
    const auto calls = message.find("tool_calls");
    if (calls == message.end() || calls->is_null()) {
        return parts;
    }
    if (!calls->is_array()) {
        throw JsonError(QStringLiteral("The message's tool_calls is not a list"),
                        QStringLiteral("tool_calls"));
    }
    for (const Json& entry : *calls) {
        if (!entry.is_object()) {
            throw JsonError(QStringLiteral("A tool call is not an object"), QStringLiteral("tool_calls"));
        }
        const Json* function = objectEntry(entry, "function");
        if (!function) {
            continue;
        }
        ToolCallContent call;
        call.id = textEntry(entry, "id");
        call.name = textEntry(*function, "name");
        const auto arguments = function->find("arguments");
        if (arguments != function->end() && arguments->is_string() &&
            !arguments->get_ref<const std::string&>().empty()) {
            const std::string& text = arguments->get_ref<const std::string&>();
            QString failure;
            framework::JsonParseFailure parseFailure;
            Json decoded = framework::parseJson(text, &parseFailure);
            if (decoded.is_object()) {
                call.arguments = std::move(decoded);
            } else if (decoded.is_discarded()) {
                failure = parseFailure.describe();
            } else {
                failure = QStringLiteral("not a JSON object");
            }
            if (!failure.isEmpty()) {
                if (warnOnRawArguments) {
                    qCWarning(lcTessary).noquote()
                        << QStringLiteral("Failed to parse tool arguments: ") + failure;
                }
                call.arguments = Json::object({{"raw", text}});
            }
        } else if (arguments != function->end() && arguments->is_object()) {
            call.arguments = *arguments;
        }
        parts.append(std::move(call));
    }
    return parts;
}

QList<ContentPart> readContentText(const Json& message) {
    const auto content = message.find("content");
    if (content == message.end() || content->is_null()) {
        return {};
    }
    return {TextContent{textOf(*content)}};
}

QString sizeNote(const Json& value) {
    const std::size_t bytes = value.is_string()
                                  ? value.get_ref<const std::string&>().size()
                                  : value.dump(-1, ' ', false, Json::error_handler_t::replace).size();
    return QStringLiteral("%1, %2 bytes").arg(QString::fromLatin1(value.type_name())).arg(qulonglong(bytes));
}

}  // namespace openai_wire

using namespace openai_wire;

OpenAICompatibleProvider::OpenAICompatibleProvider(OpenAICompatibleSettings settings)
    : settings_(std::move(settings)) {}

QCoro::Task<ChatCompletionResponse> OpenAICompatibleProvider::sendChatCompletions(QList<Message> messages,
                                                                                  QString model,
                                                                                  OptionMap options) {
    return postChat(options, model, [this, messages, model, options] {
        return requestBody(messages, model, options, false);
    });
}

ChunkStream OpenAICompatibleProvider::sendStreamChatCompletions(QList<Message> messages, QString model,
                                                                OptionMap options) {
    return streamChat(options, model, [this, messages, model, options] {
        return requestBody(messages, model, options, true);
    });
}

Json OpenAICompatibleProvider::requestBody(const QList<Message>& messages, const QString& model,
                                           const OptionMap& options, bool stream) const {
    Json body = buildRequestData(messages, model, options, stream);
    if (stream) {
        logToolCount(options);
    }
    return body;
}

ProviderHttpSettings OpenAICompatibleProvider::clientSettings(const OptionMap& options) const {
    ProviderHttpSettings http;
    const Json* baseUrl = optionValue(options, "baseUrl");
    http.baseUrl = baseUrl && !baseUrl->is_null() ? textOf(*baseUrl) : settings_.defaultBaseUrl;
    if (const Json* key = optionValue(options, "apiKey"); key && !key->is_null()) {
        http.headers.set("Authorization", "Bearer " + textOf(*key).toUtf8());
    }
    http.headers.set("Content-Type", "application/json");
    http.addOptionHeaders(options);
    const auto timeout = ProviderHttpSettings::timeoutOption(options, settings_.defaultTimeout);
    http.connectTimeout = timeout;
    http.sendTimeout = timeout;
    http.receiveTimeout = timeout;
    http.errorBodyWait = settings_.errorBodyWait;

    if (settings_.logs) {
        qCDebug(lcTessary).noquote() << QStringLiteral("🔧 ") + settings_.messageName +
                                            QStringLiteral(" Request Config:");
        qCDebug(lcTessary).noquote() << QStringLiteral("  - Base URL: ") + addressForLog(QUrl(http.baseUrl));
        if (settings_.setupLogShowsModel) {
            const Json* model = optionValue(options, "model");
            qCDebug(lcTessary).noquote()
                << QStringLiteral("  - Model: ") + (model ? textOf(*model) : QStringLiteral("null"));
        }
    }
    return http;
}

QCoro::Task<ChatCompletionResponse> OpenAICompatibleProvider::postChat(OptionMap options, QString model,
                                                                       BodyBuilder buildBody) {
    ProviderHttpSettings http = clientSettings(options);
    Json body = buildBody();
    if (settings_.logs) {
        qCDebug(lcTessary).noquote() << QStringLiteral("🚀 Sending request to ") + settings_.messageName +
                                            QStringLiteral(": ") + model;
    }
    const Json answer = co_await ProviderHttpClient::postForObject(
        std::move(http), kChatPath, std::move(body), [this](const ProviderHttpError& error) {
            if (settings_.logs) {
                qCCritical(lcTessary).noquote() << QStringLiteral("❌ ") + settings_.messageName +
                                                       QStringLiteral(" API error: ") + error.description();
            }
            return handleError(error);
        });
    co_return parseResponse(answer);
}

ChunkStream OpenAICompatibleProvider::streamChat(OptionMap options, QString model, BodyBuilder buildBody) {
    ProviderHttpSettings http = clientSettings(options);
    http.headers.set("accept", "text/event-stream");
    Json body = buildBody();
    if (settings_.logs) {
        qCDebug(lcTessary).noquote() << QStringLiteral("🚀 Sending streaming request to ") +
                                            settings_.messageName + QStringLiteral(": ") + model;
    }
    beforeStreamingRequest(model);

    ByteStream bytes;
    std::optional<ProviderException> mapped;
    try {
        bytes = co_await ProviderHttpClient::postStream(std::move(http), kChatPath, std::move(body));
    } catch (const ProviderHttpError& error) {
        if (settings_.logs) {
            qCCritical(lcTessary).noquote() << QStringLiteral("❌ ") + settings_.messageName +
                                                   QStringLiteral(" streaming error: ") + error.description();
        }
        mapped = streamingError(error);
    }
    if (mapped) {
        throw *mapped;
    }
    std::optional<ProviderException> overLimit;
    {
        ChunkStream chunks = readEventStream(std::move(bytes), settings_.stream, settings_.streamLimits);
        try {
            for (auto it = co_await chunks.begin(); it != chunks.end(); co_await ++it) {
                co_yield *it;
            }
        } catch (const EventStreamLimitError& error) {
            overLimit = ProviderException(settings_.messageName + QStringLiteral(" stream aborted: ") +
                                          error.message());
        }
    }
    // The chunk stream, and with it the connection, is gone before the consumer hears of it.
    if (overLimit) {
        if (settings_.logs) {
            qCCritical(lcTessary).noquote() << QStringLiteral("❌ ") + overLimit->message();
        }
        throw *overLimit;
    }
}

ProviderException OpenAICompatibleProvider::streamingError(const ProviderHttpError& error) const {
    return handleError(error);
}

void OpenAICompatibleProvider::beforeStreamingRequest(const QString&) const {}

ChatCompletionResponse OpenAICompatibleProvider::readStrictAnswer(
    const Json& answer, const std::function<QList<ContentPart>(const Json&)>& readParts) {
    if (!answer.is_object()) {
        throw JsonError(QStringLiteral("The answer is not a JSON object"));
    }
    ChatCompletionResponse response;
    response.id = textEntry(answer, "id");
    response.model = textEntry(answer, "model");
    const auto choices = answer.find("choices");
    if (choices == answer.end() || !choices->is_array() || choices->empty()) {
        throw ProviderException(QStringLiteral("Invalid response: missing choices"));
    }
    const Json* message = objectEntry(choices->front(), "message");
    if (!message) {
        throw ProviderException(QStringLiteral("Invalid response: missing message"));
    }
    Message reply;
    reply.role = MessageRole::assistant;
    reply.content = readParts(*message);
    response.messages = {std::move(reply)};
    response.usage = readUsage(answer);
    return response;
}

Json OpenAICompatibleProvider::chatBody(const QList<Message>& messages, const QString& model, bool stream) {
    Json body = Json::object();
    body["model"] = framework::detail::toUtf8(model);
    body["messages"] = convertToOpenAIFormatWithSystem(messages);
    body["stream"] = stream;
    return body;
}

ChatCompletionResponse OpenAICompatibleProvider::readTextAndToolCalls(const Json& answer) {
    return readStrictAnswer(
        answer, [](const Json& message) { return readContentText(message) + readToolCalls(message, false); });
}

OpenAICompatibleSettings OpenAICompatibleSettings::streaming(QString messageName, QString defaultBaseUrl,
                                                             int defaultTimeoutMs, bool setupLogShowsModel,
                                                             EventStreamSettings stream) {
    OpenAICompatibleSettings settings;
    settings.messageName = std::move(messageName);
    settings.defaultBaseUrl = std::move(defaultBaseUrl);
    settings.defaultTimeout = std::chrono::milliseconds(defaultTimeoutMs);
    settings.setupLogShowsModel = setupLogShowsModel;
    settings.stream = std::move(stream);
    settings.streamLimits = EventStreamLimits::load();
    return settings;
}

void OpenAICompatibleProvider::logErrorDetails(const ProviderHttpError& error, bool withRequestSize) const {
    if (!settings_.logs) {
        return;
    }
    const std::optional<int> status = error.statusCode();
    qCCritical(lcTessary).noquote() << QStringLiteral("🔍 ") + settings_.messageName +
                                           QStringLiteral(" Error Details:");
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Status Code: ") +
                                           (status ? QString::number(*status) : QStringLiteral("null"));
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Response Data: ") +
                                           (error.response() ? sizeNote(error.response()->data)
                                                             : QStringLiteral("null"));
    qCCritical(lcTessary).noquote() << QStringLiteral("  - Request URI: ") +
                                           addressForLog(error.requestUrl());
    if (withRequestSize) {
        qCCritical(lcTessary).noquote()
            << QStringLiteral("  - Request Data: ") + sizeNote(error.requestBody());
    }
}

ProviderException OpenAICompatibleProvider::commonError(const ProviderHttpError& error,
                                                        bool mapBadRequest) const {
    const QString& name = settings_.messageName;
    const std::optional<int> status = error.statusCode();
    if (status == 401) {
        return ProviderException(QStringLiteral("Invalid API Key for ") + name);
    }
    if (status == 429) {
        return ProviderException(QStringLiteral("Rate limit exceeded for ") + name);
    }
    if (status == 400 && mapBadRequest) {
        const Json& data = error.response()->data;
        if (data.is_object() && data.contains("error")) {
            const Json& detail = data["error"];
            QString message = QStringLiteral("Unknown error");
            if (detail.is_string()) {
                message = textOf(detail);
            } else if (detail.is_object() && detail.contains("message") && !detail["message"].is_null()) {
                message = textOf(detail["message"]);
            }
            return ProviderException(name + QStringLiteral(" API error: ") + message);
        }
    }
    return ProviderException(name + QStringLiteral(" API request failed: ") + error.description());
}

ProviderException OpenAICompatibleProvider::endpointNotFound(const QStringList& checks,
                                                             const ProviderHttpError& error) const {
    QStringList lines{settings_.messageName + QStringLiteral(" endpoint not found (404). Please check:")};
    for (qsizetype i = 0; i < checks.size(); ++i) {
        lines.append(QStringLiteral("%1. ").arg(i + 1) + checks[i]);
    }
    lines.append(QStringLiteral("Response: ") +
                 (error.response() ? textOf(error.response()->data) : QString()));
    return ProviderException(lines.join(u'\n'));
}

void OpenAICompatibleProvider::logToolCount(const OptionMap& options) const {
    const Json* tools = optionValue(options, "tools");
    if (settings_.logs && tools && tools->is_array()) {
        qCDebug(lcTessary).noquote() << QStringLiteral("🔧 Sending %1 tools to ").arg(tools->size()) +
                                            settings_.messageName;
    }
}

}  // namespace qd::tessary
