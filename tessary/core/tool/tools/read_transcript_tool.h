#pragma once

#include "tessary/core/tool/tool_definition.h"

#include <QHash>

namespace qd::tessary {

// One input a host authorised for one execution; bound beforehand, dropped when the turn ends.
template <class Binding>
class BoundInputTool : public ToolDefinition {
public:
    framework::Json inputSchema() const override {
        return framework::Json{
            {"type", "object"}, {"properties", framework::Json::object()}, {"additionalProperties", false}};
    }
    bool validateParameters(const framework::Json& params) const override {
        return params.is_null() || (params.is_object() && params.empty());
    }
    void bind(const QString& executionId, Binding binding) {
        bindings_.insert(executionId, std::move(binding));
    }
    void endExecution(const QString& executionId) { bindings_.remove(executionId); }
    bool hasBinding(const QString& executionId) const { return bindings_.contains(executionId); }

protected:
    const Binding* bindingFor(const ToolContext& context) const {
        const std::optional<QString> executionId = context.executionId();
        if (!executionId) {
            return nullptr;
        }
        auto it = bindings_.constFind(*executionId);
        return it == bindings_.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QString, Binding> bindings_;
};

struct TranscriptExecutionBinding {
    std::optional<QString> transcriptSnapshot;
};

// "read_transcript": the transcript snapshot authorised for the current execution.
class ReadTranscriptTool : public BoundInputTool<TranscriptExecutionBinding> {
public:
    QString id() const override { return QStringLiteral("read_transcript"); }
    QString description() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
};

}  // namespace qd::tessary
