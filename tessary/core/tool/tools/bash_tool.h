#pragma once

#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_definition.h"

namespace qd::tessary {

struct ProcessOutcome;

// "bash": one command line in `bash -c`, confined to the workspace (writes only there, scrubbed
// environment, own process group killed on time-out), its output wrapped in a <bash> envelope.
class BashTool : public ToolDefinition {
public:
    static constexpr int defaultTimeoutMs = 120000;
    static constexpr int defaultMaxOutput = 100000;

    explicit BashTool(HostScope scope);

    QString id() const override { return QStringLiteral("bash"); }
    QString description() const override;
    framework::Json inputSchema() const override;
    QCoro::Task<ToolExecutionResult> execute(framework::Json params, ToolContext context) override;
    bool validateParameters(const framework::Json& params) const override;

    // The envelope around one stream; `totalLength` counts what was read beyond the held text too.
    static QString truncateOutput(const QString& text, qint64 limit, qint64 totalLength = -1);
    static bool shouldRetryWithQuoting(const QString& stderrText);
    // The command with the missing path quoted, or none.
    static std::optional<QString> tryFixPathQuoting(const QString& command, const QString& stderrText);
    static std::optional<QString> quotePathInCommand(const QString& command, const QString& path);
    // The folder the child gets as TMPDIR (private to this user, writable inside the confinement).
    static QString privateTempFolder();

private:
    struct CommandResult {
        QString wrappedStdout;
        QString wrappedStderr;
        int exitCode = 0;
    };
    class TimedOut;
    static QCoro::Task<CommandResult> runCommand(QString command, QString workdir, qint64 maxOutput,
                                                 qint64 timeoutMs, QStringList writableRoots);

    HostScope scope_;
};

}  // namespace qd::tessary
