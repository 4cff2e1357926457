#include "tessary/core/tool/tools/git_diff_tool.h"

#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/tools/git_runner.h"

namespace qd::tessary {

using framework::Json;

GitDiffTool::GitDiffTool(HostScope scope) : scope_(std::move(scope)) {}

QString GitDiffTool::description() const {
    return QStringLiteral(
        "Show git diffs with optional file filtering. Supports staged/unstaged changes and custom "
        "diff options. Output is automatically truncated for large diffs.");
}

Json GitDiffTool::inputSchema() const {
    return params::objectSchema(
        Json{
            {"file", params::property("string", QStringLiteral("Specific file to diff (optional)"))},
            {"staged",
             params::property("boolean", QStringLiteral("Show staged changes instead of unstaged"))},
            {"workdir",
             params::property("string", QStringLiteral("Working directory (optional, defaults to current "
                                                       "directory)"))},
            {"maxLines", params::property(
                             "number", QStringLiteral("Maximum lines to show (optional, defaults to 500)"))}},
        Json::array());
}

bool GitDiffTool::validateParameters(const Json& p) const {
    params::text(p, "file");
    params::boolean(p, "staged");
    params::text(p, "workdir");
    params::integer(p, "maxLines");
    return true;
}

QStringList GitDiffTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        return {git_runner::workingFolder(params::text(p, "workdir"), context, scope_)};
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<ToolExecutionResult> GitDiffTool::execute(Json p, ToolContext context) {
    const std::optional<QString> file = params::text(p, "file");
    const bool staged = params::boolean(p, "staged").value_or(false);
    const std::optional<QString> workdirParam = params::text(p, "workdir");
    const qint64 maxLines = params::integer(p, "maxLines").value_or(500);
    try {
        const QString workdir = git_runner::workingFolder(workdirParam, context, scope_);
        QStringList arguments{QStringLiteral("diff")};
        if (staged) {
            arguments.append(QStringLiteral("--staged"));
        }
        if (file) {
            arguments += QStringList{QStringLiteral("--"), *file};
        }
        const GitRun diff =
            co_await git_runner::run(arguments, workdir, tool_paths::boundary(context, scope_).roots());
        if (diff.exitCode != 0) {
            co_return ToolExecutionResult::error(
                QStringLiteral("Git diff failed: ") + diff.standardError.trimmed(),
                QStringLiteral("Diff failed"));
        }
        const QStringList pieces = diff.standardOutput.split(u'\n');
        const qint64 count = pieces.size();
        QString output = diff.standardOutput;
        const bool cut = maxLines < count;
        if (cut) {
            output =
                pieces.mid(0, qsizetype(qMax<qint64>(0, maxLines))).join(u'\n') +
                QStringLiteral("\n\n... (diff truncated, showing %1 of %2 lines)").arg(maxLines).arg(count);
        }
        const Json fileJson = file ? Json(file->toStdString()) : Json();
        ToolMetadata metadata;
        if (output.trimmed().isEmpty()) {
            metadata.extra = Json{{"file", fileJson}, {"staged", staged}, {"hasChanges", false}};
            co_return ToolExecutionResult::success(QStringLiteral("No changes to display."),
                                                   QStringLiteral("No changes"), std::move(metadata));
        }
        metadata.extra = Json{{"file", fileJson},
                              {"staged", staged},
                              {"hasChanges", true},
                              {"lineCount", count},
                              {"truncated", cut}};
        co_return ToolExecutionResult::success(output, QStringLiteral("Git diff"), std::move(metadata));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Git diff failed: ") + exceptionText(error),
                                             QStringLiteral("Execution failed"));
    }
}

}  // namespace qd::tessary
