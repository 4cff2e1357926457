#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

// "edit_file": replaces the first occurrence of an exact text in one file.
class EditTool : public ToolDefinition {
public:
    explicit EditTool(HostScope scope);

    QString id() const override { return QStringLiteral("edit_file"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

private:
    ToolExecutionResult edit(const QString& path, const QString& oldText, const QString& newText,
                             const ToolContext& context) const;

    HostScope scope_;
};

}  // namespace qd::tessary
