#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

#include <optional>

class QRegularExpression;

namespace qd::tessary {

// "search_and_replace": a literal text or a regular expression replaced line by line across the files
// under a root; a dry run (the default) only previews.
class SearchReplaceTool : public ToolDefinition {
public:
    explicit SearchReplaceTool(HostScope scope);

    QString id() const override { return QStringLiteral("search_and_replace"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    // `line` with every match of `regex` replaced by `replacement`, where "$1"/"${1}" insert a group,
    // "$&" the whole match and "$$" a dollar sign.
    static QString replaceWithGroups(const QString& line, const QRegularExpression& regex,
                                     const QString& replacement);

private:
    HostScope scope_;
};

}  // namespace qd::tessary
