#include "tessary/core/provider/providers/base_provider.h"

#include "framework/core/canonical_json.h"

#include <QStringList>

namespace qd::tessary {

namespace {

using framework::detail::toUtf8;

// The call holds `self` until it has finished.
QCoro::Task<ChatCompletionResponse> keepAliveCall([[maybe_unused]] std::shared_ptr<BaseProvider> self,
                                                  QCoro::Task<ChatCompletionResponse> call) {
    co_return co_await std::move(call);
}

ChunkStream keepAliveStream([[maybe_unused]] std::shared_ptr<BaseProvider> self, ChunkStream chunks) {
    for (auto it = co_await chunks.begin(); it != chunks.end(); co_await ++it) {
        co_yield *it;
    }
}

Json toolCallEntry(const ToolCallContent& call) {
    Json function = Json::object();
    function["name"] = toUtf8(call.name);
    function["arguments"] = framework::canonicalJson(call.arguments).toStdString();
    Json entry = Json::object();
    entry["id"] = toUtf8(call.id);
    entry["type"] = "function";
    entry["function"] = std::move(function);
    return entry;
}

Json toolResultEntry(const ToolResultContent& result) {
    Json entry = Json::object();
    entry["role"] = "tool";
    entry["tool_call_id"] = toUtf8(result.toolCallId);
    entry["content"] = result.content;
    return entry;
}

// An assistant turn that asks for tools: its text (null when it has none) and every call.
Json assistantToolCallEntry(const Message& message) {
    Json calls = Json::array();
    for (const ContentPart& part : message.content) {
        if (const auto* call = std::get_if<ToolCallContent>(&part)) {
            calls.push_back(toolCallEntry(*call));
        }
    }
    const std::optional<QString> text = message.text();
    Json entry = Json::object();
    entry["role"] = "assistant";
    entry["content"] = text ? Json(toUtf8(*text)) : Json();
    entry["tool_calls"] = std::move(calls);
    return entry;
}

template <class Part>
bool hasPart(const Message& message) {
    for (const ContentPart& part : message.content) {
        if (std::holds_alternative<Part>(part)) {
            return true;
        }
    }
    return false;
}

}  // namespace

BaseProvider::~BaseProvider() = default;

QCoro::Task<ChatCompletionResponse> BaseProvider::chatCompletions(QList<Message> messages, QString model,
                                                                  OptionMap options) {
    auto self = shared_from_this();
    auto call = sendChatCompletions(std::move(messages), std::move(model), std::move(options));
    return keepAliveCall(std::move(self), std::move(call));
}

ChunkStream BaseProvider::streamChatCompletions(QList<Message> messages, QString model, OptionMap options) {
    auto self = shared_from_this();
    auto chunks = sendStreamChatCompletions(std::move(messages), std::move(model), std::move(options));
    return keepAliveStream(std::move(self), std::move(chunks));
}

ChunkStream BaseProvider::sendStreamChatCompletions(QList<Message>, QString, OptionMap) {
    throw NotImplementedError(QStringLiteral("Streaming not implemented for OpenAI"));
    co_return;
}

QString BaseProvider::toString() const {
    return QStringLiteral("BaseProvider(") + name() + u')';
}

Json BaseProvider::convertToOpenAIFormatWithSystem(const QList<Message>& messages) {
    Json out = Json::array();

    QStringList systemTexts;
    for (const Message& message : messages) {
        if (message.role != MessageRole::system) {
            continue;
        }
        if (const std::optional<QString> text = message.text(); text && !text->isEmpty()) {
            systemTexts.append(*text);
        }
    }
    const QString systemText = systemTexts.join(QStringLiteral("\n\n"));
    if (!systemText.isEmpty()) {
        Json entry = Json::object();
        entry["role"] = "system";
        entry["content"] = toUtf8(systemText);
        out.push_back(std::move(entry));
    }

    for (const Message& message : messages) {
        switch (message.role) {
            case MessageRole::system:
                continue;
            case MessageRole::assistant:
                if (hasPart<ToolCallContent>(message)) {
                    out.push_back(assistantToolCallEntry(message));
                    continue;
                }
                break;
            case MessageRole::tool:
                if (hasPart<ToolResultContent>(message)) {
                    // The wire format answers each call in a message of its own.
                    for (const ContentPart& part : message.content) {
                        if (const auto* result = std::get_if<ToolResultContent>(&part)) {
                            out.push_back(toolResultEntry(*result));
                        }
                    }
                    continue;
                }
                break;
            case MessageRole::user:
                break;
        }
        Json entry = Json::object();
        entry["role"] = std::string(enumKey(message.role));
        if (message.content.size() == 1 && std::holds_alternative<TextContent>(message.content.front())) {
            entry["content"] = toUtf8(std::get<TextContent>(message.content.front()).text);
        } else {
            Json parts = Json::array();
            for (const ContentPart& part : message.content) {
                parts.push_back(convertContent(part));
            }
            entry["content"] = std::move(parts);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

Json BaseProvider::convertContent(const ContentPart& part) {
    Json out = Json::object();
    if (const auto* text = std::get_if<TextContent>(&part)) {
        out["type"] = "text";
        out["text"] = toUtf8(text->text);
    } else if (const auto* image = std::get_if<ImageContent>(&part)) {
        Json url = Json::object();
        url["url"] = toUtf8(image->image);
        out["type"] = "image_url";
        out["image_url"] = std::move(url);
    } else if (const auto* call = std::get_if<ToolCallContent>(&part)) {
        Json function = Json::object();
        function["name"] = toUtf8(call->name);
        function["arguments"] = call->arguments;
        out["type"] = "tool_call";
        out["id"] = toUtf8(call->id);
        out["function"] = std::move(function);
    } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
        out["type"] = "tool_result";
        out["tool_use_id"] = toUtf8(result->toolCallId);
        out["content"] = result->content;
    } else {
        throw UnsupportedOperationError(QStringLiteral("Unknown content type: ") +
                                        enumName(contentTypeOf(part)));
    }
    return out;
}

Chunk BaseProvider::stopChunk() {
    Json choice = Json::object();
    choice["index"] = 0;
    choice["delta"] = Json::object();
    choice["finish_reason"] = "stop";
    Json chunk = Json::object();
    chunk["choices"] = Json::array({std::move(choice)});
    return chunk;
}

Chunk BaseProvider::endMarkerChunk() {
    Json chunk = Json::object();
    chunk["type"] = "message_stop";
    return chunk;
}

}  // namespace qd::tessary
