#include "tessary/core/eventbus/agent_events.h"

#include "tessary/core/provider/models/json_values.h"

namespace qd::tessary {

namespace {

QString orNull(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

AppEvent::~AppEvent() = default;

QString AgentStartEvent::toString() const {
    return QStringLiteral("AgentStart(agentId: %1, agentName: %2, task: %3, traceId: %4)")
        .arg(agentId, agentName, task, orNull(traceId));
}

QString AgentStepEvent::toString() const {
    return QStringLiteral("AgentStep(agentId: %1, step: %2, progress: %3%)").arg(agentId, step).arg(progress);
}

QString AgentCompleteEvent::toString() const {
    return QStringLiteral("AgentComplete(agentId: %1, agentName: %2, success: %3)")
        .arg(agentId, agentName, boolText(result.success));
}

QString AgentErrorEvent::toString() const {
    return QStringLiteral("AgentError(agentId: %1, error: %2)").arg(agentId, error);
}

QString ToolExecuteBeforeEvent::toString() const {
    return QStringLiteral("ToolExecuteBefore(toolId: %1, params: %2)").arg(toolId, jsonText(params));
}

QString ToolExecuteAfterEvent::toString() const {
    return QStringLiteral("ToolExecuteAfter(toolId: %1, success: %2)").arg(toolId, boolText(result.success));
}

QString ToolErrorEvent::toString() const {
    return QStringLiteral("ToolError(toolId: %1, error: %2)").arg(toolId, error);
}

QString SkillStartEvent::toString() const {
    return QStringLiteral("SkillStart(skillId: %1, skillName: %2)").arg(skillId, skillName);
}

QString SkillCompleteEvent::toString() const {
    return QStringLiteral("SkillComplete(skillId: %1, success: %2)").arg(skillId, boolText(result.success));
}

QString SkillErrorEvent::toString() const {
    return QStringLiteral("SkillError(skillId: %1, error: %2)").arg(skillId, error);
}

QString MessageReceiveEvent::toString() const {
    return QStringLiteral("MessageReceive(messageId: %1, streaming: %2)").arg(messageId, boolText(streaming));
}

QString StructuredOutputCompletedEvent::toString() const {
    return QStringLiteral("StructuredOutputCompleted(messageId: %1, scenarioId: %2)")
        .arg(messageId, orNull(scenarioId));
}

QString StructuredOutputValidationFailedEvent::toString() const {
    return QStringLiteral("StructuredOutputValidationFailed(messageId: %1, scenarioId: %2, errors: %3)")
        .arg(messageId, orNull(scenarioId))
        .arg(errors.size());
}

}  // namespace qd::tessary
