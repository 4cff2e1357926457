#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

#include <tuple>

namespace qd::tessary {

class VFSContext;

// "glob": the files under a root whose relative path matches a glob pattern.
class GlobTool : public ToolDefinition {
public:
    explicit GlobTool(HostScope scope);

    QString id() const override { return QStringLiteral("glob"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    static QString formatGlobResult(const QStringList& matches, const QString& pattern,
                                    const QString& searchPath, const QStringList& samples);
    static QString formatEmptyResult(const QString& pattern, const QString& searchPath,
                                     const QStringList& samples);
    static QString formatUnavailableRootResult(const QString& pattern, const QString& virtualPath,
                                               const QString& error, const VFSContext& vfs);
    // (directory key, file count, first path) per group, by key.
    static QList<std::tuple<QString, int, QString>> groupByNextSegment(const QStringList& matches);

private:
    ToolExecutionResult globTraditional(const QString& pattern, const std::optional<QString>& path) const;
    ToolExecutionResult globWithVFS(const QString& pattern, const std::optional<QString>& path,
                                    const ToolContext& context) const;

    HostScope scope_;
};

}  // namespace qd::tessary
