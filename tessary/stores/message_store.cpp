#include "tessary/stores/message_store.h"

#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/chat_store.h"

#include <QPointer>

namespace qd::tessary {

namespace {

std::shared_ptr<AgentExecutionStore> locatorAgentStore(const AgentExecutionStore* given) {
    framework::Locator& locator = framework::Locator::instance();
    return !given && locator.isReady<AgentExecutionStore>() ? locator.get<AgentExecutionStore>() : nullptr;
}

}  // namespace

MessageStore::MessageStore(ToolManager& toolManager, Options options, framework::Clock& clock,
                           QObject* parent)
    : QObject(parent),
      toolManager_(toolManager),
      globalAgentStore_(locatorAgentStore(options.agentExecutionStore)) {
    AgentExecutionStore* agentStore =
        options.agentExecutionStore ? options.agentExecutionStore : globalAgentStore_.get();
    chatStore_ = std::make_unique<ChatStore>(agentStore, options.dependencies, clock);
    executionStore_ = std::make_unique<ExecutionStore>(agentStore, *chatStore_, options.dependencies,
                                                       toolManager, clock, options.events);
    executionStore_->setDefaultModel(std::move(options.defaultModel));
    configureQuestionTool();
    // Nobody waits for this; the loop initialises again before it sends.
    if (const std::shared_ptr<ProviderManager> manager = executionStore_->providerManager()) {
        framework::detachTask(manager->initialize(), QStringLiteral("the provider manager's initialisation"));
    }
}

namespace {

QCoro::Task<QString> askThroughChat(QPointer<ChatStore> chat, QuestionRequest request) {
    if (!chat) {
        throw framework::Error(QStringLiteral("The chat that would answer the question is closed"));
    }
    co_return co_await chat->askUserImpl(std::move(request));
}

}  // namespace

void MessageStore::configureQuestionTool() {
    // The tool may outlive this chat: a question asked after it closed fails instead of landing in
    // a destroyed store.
    toolManager_.setQuestionAsker([chat = QPointer<ChatStore>(chatStore_.get())](QuestionRequest request) {
        return askThroughChat(chat, std::move(request));
    });
}

// The execution store refers to the chat store: it goes first.
MessageStore::~MessageStore() {
    executionStore_.reset();
}

const framework::Observable<QList<ChatMessage>>& MessageStore::messages() const {
    return chatStore_->messages();
}

const framework::Observable<QList<ToolCallRecord>>& MessageStore::toolCallHistory() const {
    return chatStore_->toolCallHistory();
}

const framework::Observable<QList<ToolExecutionRecord>>& MessageStore::toolExecutionHistory() const {
    return chatStore_->toolExecutionHistory();
}

const framework::Observable<QList<SentToolsRecord>>& MessageStore::sentToolsHistory() const {
    return chatStore_->sentToolsHistory();
}

QCoro::Task<> MessageStore::sendMessage(QString text) {
    return executionStore_->sendMessage(std::move(text));
}

QCoro::Task<> MessageStore::sendMessageWithMetadata(QString text, framework::Json metadata) {
    return executionStore_->sendMessageWithMetadata(std::move(text), std::move(metadata));
}

void MessageStore::stopGeneration() {
    executionStore_->stopGeneration();
}

void MessageStore::clearMessages() {
    chatStore_->clearMessages();
    executionStore_->resetStreamingState();
    executionStore_->clearDoomLoopHistory();
}

void MessageStore::clearToolExecutionHistory() {
    chatStore_->clearToolExecutionHistory();
}

void MessageStore::syncToSession(Session& session) const {
    chatStore_->syncToSession(session);
}

void MessageStore::reloadFromSession(const Session& session) {
    chatStore_->reloadFromSession(session);
}

QCoro::Task<> MessageStore::saveToSession(std::shared_ptr<Session> session, SessionManager& sessionManager) {
    return chatStore_->saveToSessionWithOptions(std::move(session), sessionManager);
}

void MessageStore::setVFSContext(std::shared_ptr<VFSContext> context) {
    toolManager_.setVFSContext(std::move(context));
}

void MessageStore::setToolMetadataListener(ExecutionStore::ToolMetadataListener listener) {
    executionStore_->setToolMetadataListener(std::move(listener));
}

}  // namespace qd::tessary
