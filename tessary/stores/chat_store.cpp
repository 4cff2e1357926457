#include "tessary/stores/chat_store.h"

#include "framework/core/clock.h"
#include "framework/core/completion.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "tessary/core/logging.h"
#include "tessary/core/session/models/session.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/attachment_preparer.h"

#include <QSet>

namespace qd::tessary {

using framework::Json;

namespace {

QString jsonString(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>()) : QString();
}

// The text form of a metadata value, as the history reads display texts.
QString metadataText(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return framework::toQString(value.get<std::string>());
    }
    return framework::toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The decoded arguments of a tool call map: an object, or none when they are not one.
std::optional<Json> decodedArguments(const Json& call) {
    if (!call.is_object() || !call.contains("function") || !call["function"].is_object()) {
        return std::nullopt;
    }
    const Json& arguments = call["function"].value("arguments", Json());
    if (arguments.is_string()) {
        const Json decoded = framework::parseJson(arguments.get<std::string>());
        if (decoded.is_discarded() || !decoded.is_object()) {
            return std::nullopt;
        }
        return decoded;
    }
    return arguments.is_object() ? std::optional<Json>(arguments) : std::nullopt;
}

bool isUiOnly(const ChatMessage& message) {
    if (message.metadataFlag("uiOnly")) {
        return true;
    }
    return message.metadata && message.metadata->is_object() && message.metadata->contains("careKivoError") &&
           !(*message.metadata)["careKivoError"].is_null();
}

QString extractDisplayContent(const ChatMessage& message) {
    if (!message.metadata || !message.metadata->is_object()) {
        return message.content;
    }
    const Json& metadata = *message.metadata;
    if (metadata.contains("careKivoInput") && metadata["careKivoInput"].is_object()) {
        const QString text = metadataText(metadata["careKivoInput"].value("displayContent", Json())).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    if (metadata.contains("displayContent")) {
        const QString text = metadataText(metadata["displayContent"]).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return message.content;
}

std::optional<QString> structuredOutputRawText(const ChatMessage& message) {
    if (!message.metadata || !message.metadata->is_object() || !message.metadata->contains("structuredOutput")) {
        return std::nullopt;
    }
    const Json& output = (*message.metadata)["structuredOutput"];
    if (!output.is_object() || !output.contains("rawText")) {
        return std::nullopt;
    }
    const QString text = metadataText(output["rawText"]).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The attachment maps of a user message: "careKivoInput"."attachments" first, else "attachments".
QList<Json> extractAttachmentMetadata(const std::optional<Json>& metadata) {
    QList<Json> attachments;
    if (!metadata || !metadata->is_object()) {
        return attachments;
    }
    const Json* list = nullptr;
    const Json& map = *metadata;
    if (map.contains("careKivoInput") && map["careKivoInput"].is_object() &&
        map["careKivoInput"].contains("attachments") && map["careKivoInput"]["attachments"].is_array()) {
        list = &map["careKivoInput"]["attachments"];
    } else if (map.contains("attachments") && map["attachments"].is_array()) {
        list = &map["attachments"];
    }
    if (list) {
        for (const Json& item : *list) {
            if (item.is_object()) {
                attachments.append(item);
            }
        }
    }
    return attachments;
}

Message messageOf(MessageRole role, QList<ContentPart> parts) {
    Message message;
    message.role = role;
    message.content = std::move(parts);
    return message;
}

}  // namespace

ChatStore::ChatStore(AgentExecutionStore* agentExecutionStore, const SandboxDependencies* dependencies,
                     framework::Clock& clock, QObject* parent)
    : QObject(parent),
      agentExecutionStore_(agentExecutionStore),
      dependencies_(dependencies),
      clock_(clock),
      attachments_(std::make_unique<AttachmentPreparer>()) {}

ChatStore::~ChatStore() = default;

QString ChatStore::generateId() {
    const int counter = nextIdCounter();
    return QStringLiteral("%1_%2").arg(clock_.nowMs()).arg(counter);
}

int ChatStore::indexOf(const QString& id) const {
    const QList<ChatMessage>& list = messages_.get();
    // The message a turn works on is nearly always the last one.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].id == id) {
            return int(i);
        }
    }
    return -1;
}

std::optional<ChatMessage> ChatStore::findMessage(const QString& id) const {
    for (const ChatMessage& message : messages_.get()) {
        if (message.id == id) {
            return message;
        }
    }
    return std::nullopt;
}

void ChatStore::replaceAt(int index, ChatMessage message) {
    messages_.update([&](QList<ChatMessage>& list) { list[index] = std::move(message); });
}

void ChatStore::addMessage(ChatMessage message) {
    messages_.update([&](QList<ChatMessage>& list) { list.append(std::move(message)); });
}

void ChatStore::removeMessageById(const QString& id) {
    if (indexOf(id) < 0) {
        return;
    }
    messages_.update([&](QList<ChatMessage>& list) {
        list.removeIf([&](const ChatMessage& message) { return message.id == id; });
    });
}

void ChatStore::removeStreamingMessages() {
    const bool any = std::any_of(messages_.get().begin(), messages_.get().end(),
                                 [](const ChatMessage& message) { return message.isStreaming; });
    if (any) {
        messages_.update([](QList<ChatMessage>& list) {
            list.removeIf([](const ChatMessage& message) { return message.isStreaming; });
        });
    }
}

void ChatStore::updateAssistantMessage(const QString& id, QString content, std::optional<QString> reasoningContent,
                                       std::optional<bool> isThinking) {
    const int index = indexOf(id);
    if (index < 0) {
        return;
    }
    ChatMessage::Changes changes;
    changes.isThinking = isThinking;
    changes.reasoningContent = std::move(reasoningContent);
    replaceAt(index, messages_.get()[index].copyWith(std::move(content), std::move(changes)));
}

bool ChatStore::appendToAssistantMessage(const QString& id, QStringView contentDelta, QStringView reasoningDelta,
                                         bool isThinking) {
    const int index = indexOf(id);
    if (index < 0) {
        return false;
    }
    messages_.update([&](QList<ChatMessage>& list) {
        ChatMessage& message = list[index];
        message.content.append(contentDelta);
        if (!reasoningDelta.isEmpty()) {
            if (!message.reasoningContent) {
                message.reasoningContent.emplace();
            }
            message.reasoningContent->append(reasoningDelta);
        }
        message.isThinking = isThinking;
    });
    return true;
}

void ChatStore::refreshMessage(const QString& id) {
    if (indexOf(id) >= 0) {
        messages_.update([](QList<ChatMessage>&) {});
    }
}

void ChatStore::finalizeAssistantMessage(const QString& id, QString content, const QString& reasoningContent,
                                         std::optional<Json> metadata) {
    const int index = indexOf(id);
    if (index < 0) {
        return;
    }
    const ChatMessage& old = messages_.get()[index];
    ChatMessage::Changes changes;
    changes.isThinking = false;
    changes.isStreaming = false;
    if (!reasoningContent.isEmpty()) {
        changes.reasoningContent = reasoningContent;
    }
    if (metadata) {
        Json merged = old.metadata && old.metadata->is_object() ? *old.metadata : Json::object();
        for (const auto& [key, value] : metadata->items()) {
            merged[key] = value;
        }
        changes.metadata = std::move(merged);
    }
    replaceAt(index, old.copyWith(std::move(content), std::move(changes)));
}

void ChatStore::finalizeAssistantMessageWithToolCall(const QString& messageId, const QString& toolCallId,
                                                     const QString& toolName, const QString& arguments,
                                                     const QString& reasoningContent) {
    const int index = indexOf(messageId);
    if (index < 0) {
        return;
    }
    const ChatMessage& old = messages_.get()[index];
    QList<Json> calls = old.toolCalls.value_or(QList<Json>());
    calls.append(Json::object({{"id", toolCallId.toStdString()},
                               {"type", "function"},
                               {"function", {{"name", toolName.toStdString()}, {"arguments", arguments.toStdString()}}}}));
    ChatMessage::Changes changes;
    changes.isThinking = false;
    changes.isStreaming = false;
    changes.toolCalls = std::move(calls);
    if (!reasoningContent.isEmpty()) {
        changes.reasoningContent = reasoningContent;
    }
    replaceAt(index, old.copyWith(QString(), std::move(changes)));
    qCDebug(lcTessary) << "✅ Assistant message updated with tool_calls";
}

void ChatStore::replaceHistory(QList<ChatMessage> messages) {
    const auto count = messages.size();
    messages_.update([&](QList<ChatMessage>& list) { list = std::move(messages); });
    qCInfo(lcTessary).noquote() << QStringLiteral("History replaced: %1 messages after compaction").arg(count);
}

void ChatStore::clearMessages() {
    framework::ObservableBatch batch;
    batch.set(messages_, QList<ChatMessage>());
    batch.set(toolCallHistory_, QList<ToolCallRecord>());
    batch.set(sentToolsHistory_, QList<SentToolsRecord>());
    batch.set(toolExecutionHistory_, QList<ToolExecutionRecord>());
    qCInfo(lcTessary) << "Messages and tool history cleared";
}

void ChatStore::clearToolExecutionHistory() {
    toolExecutionHistory_.set({});
    qCInfo(lcTessary) << "Tool execution history cleared";
}

void ChatStore::addToolCallRecord(ToolCallRecord record) {
    toolCallHistory_.update([&](QList<ToolCallRecord>& list) { list.append(std::move(record)); });
}

void ChatStore::addSentToolsRecord(SentToolsRecord record) {
    sentToolsHistory_.update([&](QList<SentToolsRecord>& list) { list.append(std::move(record)); });
}

void ChatStore::syncToSession(Session& session) const {
    session.messages.clear();
    for (const ChatMessage& message : messages_.get()) {
        session.addMessage(message.toSessionMessage(), clock_);
    }
    session.toolExecutionHistory.clear();
    for (const ToolExecutionRecord& record : toolExecutionHistory_.get()) {
        session.toolExecutionHistory.append(record.toJson());
    }
    session.toolCallHistory.clear();
    for (const ToolCallRecord& record : toolCallHistory_.get()) {
        session.toolCallHistory.append(record.toJson());
    }
}

QCoro::Task<> ChatStore::saveToSessionWithOptions(std::shared_ptr<Session> session, SessionManager& sessionManager) {
    syncToSession(*session);
    co_await sessionManager.saveSession(std::move(session));
}

void ChatStore::reloadFromSession(const Session& session) {
    QList<ChatMessage> list;
    list.reserve(session.messages.size());
    for (const SessionMessage& message : session.messages) {
        list.append(ChatMessage::fromSessionMessage(message));
    }
    messages_.update([&](QList<ChatMessage>& current) { current = std::move(list); });
}

QCoro::Task<QString> ChatStore::askUserImpl(QuestionRequest request) {
    qCInfo(lcTessary) << "❓ Waiting for user input...";
    const QString question = request.question;
    auto completer = std::make_shared<framework::Completion>();
    questionCompleter_ = completer;
    pendingQuestion_.set(std::move(request));
    ChatMessage notice;
    notice.id = generateId();
    notice.role = QStringLiteral("system");
    notice.content = QStringLiteral("❓ ") + question;
    notice.timestamp = clock_.now();
    addMessage(std::move(notice));

    QPointer<ChatStore> self(this);
    const QVariant answer = co_await framework::Completion::Awaiter(completer);
    if (self && self->questionCompleter_ == completer) {
        self->pendingQuestion_.set(std::nullopt);
        self->questionCompleter_.reset();
    }
    // The answer is the user's own text: debug level only.
    qCDebug(lcTessary).noquote() << "✅ User answered: " + answer.toString();
    co_return answer.toString();
}

bool ChatStore::completeQuestion(const QString& answer) {
    if (!questionCompleter_ || questionCompleter_->isDone()) {
        return false;
    }
    questionCompleter_->complete(answer);
    return true;
}

QString ChatStore::effectiveSystemPrompt() const {
    // Without an agent store the conversation has no system prompt.
    if (!agentExecutionStore_) {
        return {};
    }
    const std::optional<AgenticAgent>& agent = agentExecutionStore_->selectedBuiltinAgent().get();
    qCDebug(lcTessary).noquote() << "Built-in agent: " + (agent ? agent->name : QStringLiteral("none"));
    return agentExecutionStore_->effectiveSystemPrompt();
}

MessageRole ChatStore::convertRole(const QString& role) {
    const QString lower = role.toLower();
    if (lower == u"user") {
        return MessageRole::user;
    }
    if (lower == u"assistant") {
        return MessageRole::assistant;
    }
    if (lower == u"system") {
        return MessageRole::system;
    }
    if (lower == u"tool") {
        return MessageRole::tool;
    }
    throw framework::Error("Unknown role: " + role);
}

void ChatStore::purgeMalformedToolCallHistory() {
    QSet<QString> valid;
    for (const ChatMessage& message : messages_.get()) {
        if (message.role != u"assistant" || !message.toolCalls) {
            continue;
        }
        for (const Json& call : *message.toolCalls) {
            if (!call.is_object() || !call.contains("id") || !call["id"].is_string()) {
                continue;
            }
            const QString id = jsonString(call["id"]);
            if (!id.isEmpty() && decodedArguments(call)) {
                valid.insert(id);
            }
        }
    }
    const auto broken = [&valid](const ChatMessage& message) {
        if (message.role == u"tool") {
            return message.toolCallId.has_value() && !valid.contains(*message.toolCallId);
        }
        if (message.role == u"assistant" && message.toolCalls && !message.toolCalls->isEmpty()) {
            return std::none_of(message.toolCalls->begin(), message.toolCalls->end(), [&valid](const Json& call) {
                return call.is_object() && call.contains("id") && call["id"].is_string() &&
                       valid.contains(jsonString(call["id"]));
            });
        }
        return false;
    };
    if (std::any_of(messages_.get().begin(), messages_.get().end(), broken)) {
        messages_.update([&](QList<ChatMessage>& list) { list.removeIf(broken); });
    }
}

QCoro::Task<QList<Message>> ChatStore::buildMessageHistory() {
    purgeMalformedToolCallHistory();
    QList<Message> history;
    const QString prompt = effectiveSystemPrompt();
    qCDebug(lcTessary) << "🔧 Building message history";
    qCDebug(lcTessary).noquote() << QStringLiteral("System prompt length: %1 characters").arg(prompt.size());
    if (!prompt.isEmpty()) {
        history.append(Message::system(prompt));
        qCDebug(lcTessary) << "✅ System prompt added to message history";
    } else {
        qCWarning(lcTessary) << "⚠️  No system prompt found - agent behavior may not work as expected";
    }
    if (pendingRecoveryNote_) {
        history.append(Message::text(*pendingRecoveryNote_));
        pendingRecoveryNote_.reset();
    }
    const QList<ChatMessage> snapshot = messages_.get();
    for (const ChatMessage& message : snapshot) {
        if (message.isStreaming || isUiOnly(message)) {
            continue;
        }
        const MessageRole role = convertRole(message.role);
        if (role == MessageRole::system) {
            // Other system messages stay in the conversation only; a compaction summary stands for
            // everything before it, so the model gets it as context.
            if (isCompactionSummary(message)) {
                history.append(Message::text(compactionSummaryContext(message.content)));
            }
            continue;
        }
        if (role == MessageRole::assistant && message.toolCalls && !message.toolCalls->isEmpty()) {
            QList<ContentPart> calls;
            for (const Json& call : *message.toolCalls) {
                try {
                    const Json& function = call.at("function");
                    const Json& arguments = function.value("arguments", Json());
                    Json decoded = arguments;
                    if (arguments.is_string()) {
                        decoded = framework::parseJson(arguments.get<std::string>());
                        if (decoded.is_discarded()) {
                            qCWarning(lcTessary).noquote()
                                << "⚠️ Skipping malformed tool call " + jsonString(call.value("id", Json())) +
                                       ": JSON parse error";
                            continue;
                        }
                    }
                    if (!decoded.is_object() || !call.at("id").is_string() || !function.at("name").is_string()) {
                        throw framework::Error(QStringLiteral("tool call fields of the wrong type"));
                    }
                    ToolCallContent content;
                    content.id = jsonString(call["id"]);
                    content.name = jsonString(function["name"]);
                    content.arguments = std::move(decoded);
                    calls.append(std::move(content));
                } catch (const std::exception& error) {
                    qCWarning(lcTessary).noquote() << "❌ Error processing tool call: " + QString::fromUtf8(error.what());
                }
            }
            if (!calls.isEmpty()) {
                history.append(messageOf(MessageRole::assistant, std::move(calls)));
            }
            continue;
        }
        if (role == MessageRole::tool && message.toolCallId) {
            ToolResultContent result;
            result.toolCallId = *message.toolCallId;
            result.content = message.content.toStdString();
            history.append(messageOf(MessageRole::tool, {std::move(result)}));
            continue;
        }
        if (role == MessageRole::user) {
            history.append(messageOf(role, buildUserContentForHistory(message)));
            continue;
        }
        const QString text = structuredOutputRawText(message).value_or(message.content);
        history.append(messageOf(role, {TextContent{text}}));
    }
    co_return history;
}

QList<ContentPart> ChatStore::buildUserContentForHistory(const ChatMessage& message) {
    QList<ContentPart> parts;
    const QString display = extractDisplayContent(message);
    if (!display.isEmpty()) {
        parts.append(TextContent{display});
    }
    for (const Json& attachment : extractAttachmentMetadata(message.metadata)) {
        parts.append(attachments_->prepare(attachment));
    }
    if (parts.isEmpty()) {
        parts.append(TextContent{message.content});
    }
    return parts;
}

bool ChatStore::isCompactionSummary(const ChatMessage& message) {
    return message.role == u"system" && message.metadataFlag(kCompactionSummaryKey);
}

QString ChatStore::compactionSummaryContext(const QString& summary) {
    return QStringLiteral("以下是此前对话的压缩摘要，作为后续对话的上下文：\n\n") + summary;
}

QString ChatStore::toString() const {
    const auto join = [](const auto& list) {
        QStringList parts;
        for (const auto& item : list) {
            parts.append(QString::fromStdString(item.toJson().dump(-1, ' ', false, Json::error_handler_t::replace)));
        }
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    };
    QStringList messageTexts;
    for (const ChatMessage& message : messages_.get()) {
        messageTexts.append(message.toSessionMessage().toString());
    }
    return QStringLiteral("messages: [%1]\ntoolCallHistory: %2\nsentToolsHistory: %3\ntoolExecutionHistory: %4\n"
                          "pendingQuestion: %5")
        .arg(messageTexts.join(QStringLiteral(", ")), join(toolCallHistory_.get()), join(sentToolsHistory_.get()),
             join(toolExecutionHistory_.get()),
             pendingQuestion_.get() ? pendingQuestion_.get()->question : QStringLiteral("null"));
}

}  // namespace qd::tessary
