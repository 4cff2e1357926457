#include "tessary/core/eventbus/event_stream_manager.h"

namespace qd::tessary {

void AgentEventStream::emitStart(QString agentId, QString agentName, QString task, std::optional<QString> traceId) {
    AgentStartEvent event;
    event.agentId = std::move(agentId);
    event.agentName = std::move(agentName);
    event.task = std::move(task);
    event.traceId = std::move(traceId);
    bus_.emitEvent(std::move(event));
}

void AgentEventStream::emitComplete(QString agentId, QString agentName, AgentResultData result) {
    AgentCompleteEvent event;
    event.agentId = std::move(agentId);
    event.agentName = std::move(agentName);
    event.result = std::move(result);
    bus_.emitEvent(std::move(event));
}

void AgentEventStream::emitError(QString agentId, QString error) {
    AgentErrorEvent event;
    event.agentId = std::move(agentId);
    event.error = std::move(error);
    bus_.emitEvent(std::move(event));
}

BusSubscription AgentEventStream::onComplete(std::function<void(const AgentCompleteEvent&)> listener) {
    return bus_.on<AgentCompleteEvent>(std::move(listener));
}

void ToolEventStream::emitBefore(framework::Json params, QString toolId, std::optional<QString> toolCallId) {
    ToolExecuteBeforeEvent event;
    event.toolId = std::move(toolId);
    event.params = std::move(params);
    event.toolCallId = std::move(toolCallId);
    bus_.emitEvent(std::move(event));
}

void ToolEventStream::emitAfter(ToolEventExecutionResult result, QString toolId, std::optional<QString> toolCallId) {
    ToolExecuteAfterEvent event;
    event.toolId = std::move(toolId);
    event.result = result;
    event.toolCallId = std::move(toolCallId);
    bus_.emitEvent(std::move(event));
}

void ToolEventStream::emitError(QString error, QString toolId, std::optional<QString> toolCallId) {
    ToolErrorEvent event;
    event.toolId = std::move(toolId);
    event.error = std::move(error);
    event.toolCallId = std::move(toolCallId);
    bus_.emitEvent(std::move(event));
}

void SkillEventStream::emitStart(QString skillId, QString skillName) {
    SkillStartEvent event;
    event.skillId = std::move(skillId);
    event.skillName = std::move(skillName);
    bus_.emitEvent(std::move(event));
}

void SkillEventStream::emitComplete(QString skillId) {
    SkillCompleteEvent event;
    event.skillId = std::move(skillId);
    event.result.success = true;
    bus_.emitEvent(std::move(event));
}

void SkillEventStream::emitError(QString error, QString skillId) {
    SkillErrorEvent event;
    event.skillId = std::move(skillId);
    event.error = std::move(error);
    bus_.emitEvent(std::move(event));
}

void MessageEventStream::emitReceive(QString content, QString messageId, framework::Json metadata,
                                     QDateTime timestamp) {
    MessageReceiveEvent event;
    event.content = std::move(content);
    event.messageId = std::move(messageId);
    event.metadata = std::move(metadata);
    event.streaming = true;
    event.timestamp = std::move(timestamp);
    bus_.emitEvent(std::move(event));
}

void WorkflowEventStream::emitStructuredOutputCompleted(QString messageId, framework::Json structuredOutput,
                                                        std::optional<QString> scenarioId, QDateTime timestamp) {
    StructuredOutputCompletedEvent event;
    event.messageId = std::move(messageId);
    event.structuredOutput = std::move(structuredOutput);
    event.scenarioId = std::move(scenarioId);
    event.timestamp = std::move(timestamp);
    bus_.emitEvent(std::move(event));
}

void WorkflowEventStream::emitStructuredOutputValidationFailed(QStringList errors, QString messageId,
                                                               std::optional<QString> scenarioId,
                                                               QDateTime timestamp) {
    StructuredOutputValidationFailedEvent event;
    event.errors = std::move(errors);
    event.messageId = std::move(messageId);
    event.scenarioId = std::move(scenarioId);
    event.timestamp = std::move(timestamp);
    bus_.emitEvent(std::move(event));
}

EventStreamManager::EventStreamManager(AgenticBus& bus)
    : agent(bus), tool(bus), skill(bus), message(bus), workflow(bus), bus_(bus) {}

EventStreamManager& EventStreamManager::instance() {
    static EventStreamManager manager(AgenticBus::instance());
    return manager;
}

}  // namespace qd::tessary
