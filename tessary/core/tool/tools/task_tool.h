#pragma once

#include "tessary/core/tool/tool_definition.h"

#include <optional>

namespace qd::tessary {

class AgentExecutor;
class AgentRegistry;
struct AgenticAgent;
struct AgentResult;

// "task": the model delegates a self-contained piece of work to a sub-agent of the registry and
// gets its final text back in a <subagent_result> block.
class TaskTool final : public ToolDefinition {
public:
    // `registry` must outlive the tool; `executor` may be null (the tool then answers with its
    // mock text, as an error result).
    TaskTool(AgentRegistry& registry, AgentExecutor* executor, std::optional<QString> currentModelId = std::nullopt);

    void setCurrentModelId(std::optional<QString> modelId) { currentModelId_ = std::move(modelId); }
    const std::optional<QString>& currentModelId() const { return currentModelId_; }
    // Whether the tool runs with exactly these (a new registry or executor needs a new tool).
    bool uses(const AgentRegistry* registry, const AgentExecutor* executor) const {
        return &registry_ == registry && executor_ == executor;
    }

    QString id() const override { return QStringLiteral("task"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    static QString formatResult(const AgenticAgent& agent, const AgentResult& result, qint64 durationMicros);
    static QString mockText(const AgenticAgent& agent, const QString& prompt);

private:
    AgentRegistry& registry_;
    AgentExecutor* executor_;
    std::optional<QString> currentModelId_;
};

}  // namespace qd::tessary
