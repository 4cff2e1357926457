#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

// "multiedit": exact-text replacements over one or more files as one unit: everything is applied in
// memory first and files are written only when every edit succeeded.
class MultiEditTool : public ToolDefinition {
public:
    explicit MultiEditTool(HostScope scope);

    QString id() const override { return QStringLiteral("multiedit"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    // Texts over 50 characters become their first 50 and "...".
    static QString shorten(const QString& text);

private:
    QString resolveEditPath(const QString& filePath, const ToolContext& context) const;

    HostScope scope_;
};

}  // namespace qd::tessary
