#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/stores/chat_message.h"
#include "tessary/stores/execution_store.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class AgentExecutionStore;
class ChatStore;
class EventStreamManager;
class SessionManager;
class ToolManager;
class VFSContext;
class SandboxDependencies;
struct Session;

// The one object an agent chat view talks to: a tool manager, the chat's conversation and its
// conversation loop under one name. One for the application and one per sandbox.
class MessageStore : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The sandbox's agent store; when null, the one in the service locator, and without one
        // the turn runs the plain chat agent without a system prompt. Must outlive the store.
        AgentExecutionStore* agentExecutionStore = nullptr;
        // The model when the provider store has no current one.
        QString defaultModel = QString::fromLatin1(ExecutionStore::kDefaultModel);
        // The sandbox's services; missing ones come from the service locator. Must outlive the store.
        const SandboxDependencies* dependencies = nullptr;
        // Where the loop's events go; the process's streams when null. Must outlive the store.
        EventStreamManager* events = nullptr;
    };

    // The tool manager and the clock outlive the store.
    MessageStore(ToolManager& toolManager, Options options, framework::Clock& clock, QObject* parent = nullptr);
    ~MessageStore() override;

    ToolManager& toolManager() const { return toolManager_; }
    // The agent store the chat and its loop share; null when there is none.
    AgentExecutionStore* agentExecutionStore() const { return executionStore_->agentStore(); }
    ChatStore& chatStore() const { return *chatStore_; }
    ExecutionStore& executionStore() const { return *executionStore_; }

    const framework::Observable<QList<ChatMessage>>& messages() const;
    const framework::Observable<QList<ToolCallRecord>>& toolCallHistory() const;
    const framework::Observable<QList<ToolExecutionRecord>>& toolExecutionHistory() const;
    const framework::Observable<QList<SentToolsRecord>>& sentToolsHistory() const;
    const framework::Observable<bool>& isTyping() const { return executionStore_->isTyping(); }
    const framework::Observable<QString>& currentStreamingResponse() const {
        return executionStore_->currentStreamingResponse();
    }
    const framework::Observable<QString>& currentStreamingReasoning() const {
        return executionStore_->currentStreamingReasoning();
    }
    const framework::Observable<QString>& latestStreamingDelta() const { return executionStore_->latestStreamingDelta(); }
    const framework::Observable<int>& roundInputTokens() const { return executionStore_->roundInputTokens(); }
    const framework::Observable<int>& roundOutputTokens() const { return executionStore_->roundOutputTokens(); }
    QDateTime roundStartTime() const { return executionStore_->roundStartTime(); }

    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> sendMessageWithMetadata(QString text, framework::Json metadata);
    void stopGeneration();
    // Messages and histories, the streaming state and the repetition guard's memory.
    void clearMessages();
    void clearToolExecutionHistory();
    void syncToSession(Session& session) const;
    void reloadFromSession(const Session& session);
    QCoro::Task<> saveToSession(std::shared_ptr<Session> session, SessionManager& sessionManager);
    void setVFSContext(std::shared_ptr<VFSContext> context);
    // A later call replaces the earlier listener.
    void setToolMetadataListener(ExecutionStore::ToolMetadataListener listener);

private:
    // Connects the tool manager's question tool to this chat.
    void configureQuestionTool();

    ToolManager& toolManager_;
    // Keeps the service locator's agent store alive while the chat uses it.
    std::shared_ptr<AgentExecutionStore> globalAgentStore_;
    std::unique_ptr<ChatStore> chatStore_;
    std::unique_ptr<ExecutionStore> executionStore_;
};

}  // namespace qd::tessary
