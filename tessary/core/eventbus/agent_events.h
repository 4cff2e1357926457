#pragma once

#include "framework/core/json.h"
#include "tessary/core/agent/agent_result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The typed events of the agent event bus. Every event has a type name and a text form for logs;
// the bus routes by the exact type.

namespace qd::tessary {

struct AppEvent {
    virtual ~AppEvent();
    // Set only by the message and workflow events.
    std::optional<QDateTime> timestamp;
    virtual QString typeName() const = 0;
    virtual QString toString() const = 0;
};

struct AgentEvent : AppEvent {};
struct ToolEvent : AppEvent {};
struct SkillEvent : AppEvent {};
struct MessageEvent : AppEvent {};
struct WorkflowEvent : AppEvent {};

struct ToolEventExecutionResult {
    bool success = false;
};

struct SkillExecutionResult {
    bool success = true;
    std::optional<QString> output;
    std::optional<framework::Json> data;
};

struct AgentStartEvent final : AgentEvent {
    QString agentId;
    QString agentName;
    QString task;
    std::optional<QString> traceId;
    QString typeName() const override { return QStringLiteral("AgentStartEvent"); }
    QString toString() const override;
};

struct AgentStepEvent final : AgentEvent {
    QString agentId;
    QString step;
    int progress = 0;
    QString typeName() const override { return QStringLiteral("AgentStepEvent"); }
    QString toString() const override;
};

struct AgentCompleteEvent final : AgentEvent {
    QString agentId;
    QString agentName;
    AgentResultData result;
    QString typeName() const override { return QStringLiteral("AgentCompleteEvent"); }
    QString toString() const override;
};

struct AgentErrorEvent final : AgentEvent {
    QString agentId;
    QString error;
    QString typeName() const override { return QStringLiteral("AgentErrorEvent"); }
    QString toString() const override;
};

struct ToolExecuteBeforeEvent final : ToolEvent {
    QString toolId;
    framework::Json params = framework::Json::object();
    std::optional<QString> toolCallId;
    QString typeName() const override { return QStringLiteral("ToolExecuteBeforeEvent"); }
    QString toString() const override;
};

struct ToolExecuteAfterEvent final : ToolEvent {
    QString toolId;
    ToolEventExecutionResult result;
    std::optional<QString> toolCallId;
    QString typeName() const override { return QStringLiteral("ToolExecuteAfterEvent"); }
    QString toString() const override;
};

struct ToolErrorEvent final : ToolEvent {
    QString toolId;
    QString error;
    std::optional<QString> toolCallId;
    QString typeName() const override { return QStringLiteral("ToolErrorEvent"); }
    QString toString() const override;
};

struct SkillStartEvent final : SkillEvent {
    QString skillId;
    QString skillName;
    QString typeName() const override { return QStringLiteral("SkillStartEvent"); }
    QString toString() const override;
};

struct SkillCompleteEvent final : SkillEvent {
    QString skillId;
    SkillExecutionResult result;
    QString typeName() const override { return QStringLiteral("SkillCompleteEvent"); }
    QString toString() const override;
};

struct SkillErrorEvent final : SkillEvent {
    QString skillId;
    QString error;
    QString typeName() const override { return QStringLiteral("SkillErrorEvent"); }
    QString toString() const override;
};

struct MessageReceiveEvent final : MessageEvent {
    QString messageId;
    QString content;
    bool streaming = true;
    framework::Json metadata = framework::Json::object();
    QString typeName() const override { return QStringLiteral("MessageReceiveEvent"); }
    QString toString() const override;
};

struct StructuredOutputCompletedEvent final : WorkflowEvent {
    QString messageId;
    std::optional<QString> scenarioId;
    framework::Json structuredOutput = framework::Json::object();
    QString typeName() const override { return QStringLiteral("StructuredOutputCompletedEvent"); }
    QString toString() const override;
};

struct StructuredOutputValidationFailedEvent final : WorkflowEvent {
    QString messageId;
    std::optional<QString> scenarioId;
    QStringList errors;
    QString typeName() const override { return QStringLiteral("StructuredOutputValidationFailedEvent"); }
    QString toString() const override;
};

}  // namespace qd::tessary
