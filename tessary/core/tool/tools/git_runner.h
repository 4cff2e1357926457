#pragma once

#include "tessary/core/tool/host_scope.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qd::tessary {

struct ToolContext;

// One `git` invocation for the git tools: an argument vector (no shell), the working folder inside
// the workspace, writes confined to it, a scrubbed environment, a time-out and capped output.
struct GitRun {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

namespace git_runner {

constexpr int timeoutMs = 60000;

// The working folder of a call: "workdir" (inside the allowed folders) or the workspace.
QString workingFolder(const std::optional<QString>& workdir, const ToolContext& context,
                      const HostScope& scope);
// Throws framework::Error when git cannot be started or runs out of time.
QCoro::Task<GitRun> run(QStringList arguments, QString workdir, QStringList writableRoots);

}  // namespace git_runner

}  // namespace qd::tessary
