#pragma once

#include "tessary/core/eventbus/event_bus.h"

namespace qd::tessary {

// The agent facade: run start, completion and failure.
class AgentEventStream {
public:
    explicit AgentEventStream(AgenticBus& bus) : bus_(bus) {}
    void emitStart(QString agentId, QString agentName, QString task, std::optional<QString> traceId);
    void emitComplete(QString agentId, QString agentName, AgentResultData result);
    void emitError(QString agentId, QString error);
    [[nodiscard]] BusSubscription onComplete(std::function<void(const AgentCompleteEvent&)> listener);

private:
    AgenticBus& bus_;
};

class ToolEventStream {
public:
    explicit ToolEventStream(AgenticBus& bus) : bus_(bus) {}
    void emitBefore(framework::Json params, QString toolId, std::optional<QString> toolCallId = std::nullopt);
    void emitAfter(ToolEventExecutionResult result, QString toolId, std::optional<QString> toolCallId = std::nullopt);
    void emitError(QString error, QString toolId, std::optional<QString> toolCallId = std::nullopt);

private:
    AgenticBus& bus_;
};

class SkillEventStream {
public:
    explicit SkillEventStream(AgenticBus& bus) : bus_(bus) {}
    void emitStart(QString skillId, QString skillName);
    // Always a successful result.
    void emitComplete(QString skillId);
    void emitError(QString error, QString skillId);

private:
    AgenticBus& bus_;
};

class MessageEventStream {
public:
    explicit MessageEventStream(AgenticBus& bus) : bus_(bus) {}
    // A received assistant message (streaming true).
    void emitReceive(QString content, QString messageId, framework::Json metadata, QDateTime timestamp);

private:
    AgenticBus& bus_;
};

class WorkflowEventStream {
public:
    explicit WorkflowEventStream(AgenticBus& bus) : bus_(bus) {}
    void emitStructuredOutputCompleted(QString messageId, framework::Json structuredOutput,
                                       std::optional<QString> scenarioId, QDateTime timestamp);
    void emitStructuredOutputValidationFailed(QStringList errors, QString messageId,
                                              std::optional<QString> scenarioId, QDateTime timestamp);

private:
    AgenticBus& bus_;
};

// The five publishing facades over one bus.
class EventStreamManager {
public:
    explicit EventStreamManager(AgenticBus& bus);

    // The process's manager, over AgenticBus::instance().
    static EventStreamManager& instance();

    AgenticBus& bus() const { return bus_; }

    AgentEventStream agent;
    ToolEventStream tool;
    SkillEventStream skill;
    MessageEventStream message;
    WorkflowEventStream workflow;

private:
    AgenticBus& bus_;
};

}  // namespace qd::tessary
