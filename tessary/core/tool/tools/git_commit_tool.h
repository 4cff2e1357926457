#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

// "git_commit": stages the named files (or everything) and commits.
class GitCommitTool : public ToolDefinition {
public:
    explicit GitCommitTool(HostScope scope);

    QString id() const override { return QStringLiteral("git_commit"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

private:
    HostScope scope_;
};

}  // namespace qd::tessary
