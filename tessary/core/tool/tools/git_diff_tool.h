#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

// "git_diff": the working tree's or the index's diff, cut to a number of lines.
class GitDiffTool : public ToolDefinition {
public:
    explicit GitDiffTool(HostScope scope);

    QString id() const override { return QStringLiteral("git_diff"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

private:
    HostScope scope_;
};

}  // namespace qd::tessary
