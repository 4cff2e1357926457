#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

#include <optional>
#include <utility>

namespace qd::tessary {

// "write_file": creates or replaces a file and reports its size and a line diff against the old
// content. With a virtual file system paths go through it (ordinary paths land in the workspace's
// "artifacts"); without one they resolve against the working directory, inside the host scope.
// Writes are atomic. Citations of the text are recorded beside the file (".citation_meta.json").
class WriteTool : public ToolDefinition {
public:
    explicit WriteTool(HostScope scope);

    QString id() const override { return QStringLiteral("write_file"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;
    QStringList touchedPaths(const framework::Json& params, const ToolContext& context) const override;

    // Path and content out of the argument text of a reply that was not valid JSON.
    static std::optional<std::pair<QString, QString>> tryExtractFromRaw(const QString& raw);
    // The virtual path a virtual-mode write goes to: virtual paths as given, reserved folders
    // relative to the workspace, anything else into "workspace://artifacts/" ("..": "_").
    static QString virtualTarget(const QString& path);
    // The host path of a host-mode write, before confinement: reserved folders under the base, the
    // read-only inputs and anything else under its "artifacts".
    QString resolveAbsolutePath(const QString& path) const;

private:
    std::optional<std::pair<QString, QString>> arguments(const framework::Json& params) const;
    ToolExecutionResult writeWithVfs(const QString& path, const QString& content, const ToolContext& context);
    ToolExecutionResult writeTraditional(const QString& path, const QString& content);

    HostScope scope_;
};

// Writes "<file>.citation_meta.json" beside `hostPath` when `content` cites sources; failures are
// only logged.
void attachCitationMetadata(const QString& content, const QString& hostPath);

}  // namespace qd::tessary
