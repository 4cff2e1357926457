#include "tessary/core/tool/tools/git_runner.h"

#include "framework/core/errors.h"
#include "tessary/core/tool/sandboxed_process.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tools/bash_tool.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QFileInfo>

namespace qd::tessary::git_runner {

QString workingFolder(const std::optional<QString>& workdir, const ToolContext& context,
                      const HostScope& scope) {
    const PathBoundary boundary = tool_paths::boundary(context, scope);
    const QString base = context.hasVFS() ? context.vfsContext->workspaceRoot() : scope.base();
    const QString folder = boundary.confine(workdir.value_or(base), base);
    if (!QFileInfo(folder).isDir()) {
        throw framework::IoError(
            QStringLiteral("Working directory does not exist: ") + workdir.value_or(base), folder);
    }
    return folder;
}

QCoro::Task<GitRun> run(QStringList arguments, QString workdir, QStringList writableRoots) {
    const QString tempFolder = BashTool::privateTempFolder();
    writableRoots.append(tempFolder);
    ProcessRequest request;
    request.program = QStringLiteral("git");
    request.arguments = arguments;
    request.workingDirectory = workdir;
    request.timeoutMs = timeoutMs;
    request.maxStdoutBytes = 16LL * 1024 * 1024;
    request.maxStderrBytes = 1024 * 1024;
    request.writableRoots = writableRoots;
    request.tempDir = tempFolder;
    const ProcessOutcome outcome = co_await SandboxedProcess::run(request);
    if (outcome.timedOut) {
        throw framework::Error(QStringLiteral("git did not finish within %1 ms").arg(timeoutMs));
    }
    if (!outcome.started) {
        throw framework::Error(QStringLiteral("Cannot start git: ") + outcome.startError);
    }
    co_return GitRun{outcome.exitCode, QString::fromLocal8Bit(outcome.standardOutput),
                     QString::fromLocal8Bit(outcome.standardError)};
}

}  // namespace qd::tessary::git_runner
