#include "tessary/core/tool/tools/git_commit_tool.h"

#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/tools/git_runner.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

GitCommitTool::GitCommitTool(HostScope scope) : scope_(std::move(scope)) {}

QString GitCommitTool::description() const {
    return QStringLiteral(
        "Create a git commit with staged changes. Automatically stages all modified files before "
        "committing. Supports custom commit messages.");
}

Json GitCommitTool::inputSchema() const {
    return params::objectSchema(
        Json{{"message", params::property("string", QStringLiteral("Commit message"))},
             {"files",
              Json{{"type", "array"},
                   {"items", Json{{"type", "string"}}},
                   {"description", "Optional list of files to commit (commits all if not specified)"}}},
             {"workdir",
              params::property("string", QStringLiteral("Working directory (optional, defaults to current "
                                                        "directory)"))}},
        Json::array({"message"}));
}

bool GitCommitTool::validateParameters(const Json& p) const {
    params::list(p, "files");
    params::text(p, "workdir");
    const auto message = params::text(p, "message");
    return message && !message->isEmpty();
}

QStringList GitCommitTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        return {git_runner::workingFolder(params::text(p, "workdir"), context, scope_)};
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<ToolExecutionResult> GitCommitTool::execute(Json p, ToolContext context) {
    const QString message = params::text(p, "message").value_or(QString());
    const Json files = params::list(p, "files").value_or(Json::array());
    const std::optional<QString> workdirParam = params::text(p, "workdir");
    try {
        const QString workdir = git_runner::workingFolder(workdirParam, context, scope_);
        const QStringList roots = tool_paths::boundary(context, scope_).roots();
        if (!QFileInfo(QDir(workdir).filePath(QStringLiteral(".git"))).isDir()) {
            const QStringList arguments{QStringLiteral("rev-parse"), QStringLiteral("--git-dir")};
            const GitRun check = co_await git_runner::run(arguments, workdir, roots);
            if (check.exitCode != 0) {
                co_return ToolExecutionResult::error(
                    QStringLiteral("Not a git repository (or any parent up to mount "
                                   "point)"),
                    QStringLiteral("Not a Git Repository"));
            }
        }
        QStringList staged;
        if (!files.empty()) {
            for (const Json& item : files) {
                const QString file = params::textForm(item);
                // "--" keeps a name that starts with "-" from being read as an option.
                const QStringList arguments{QStringLiteral("add"), QStringLiteral("--"), file};
                const GitRun add = co_await git_runner::run(arguments, workdir, roots);
                if (add.exitCode == 0) {
                    staged.append(file);
                }
            }
        } else {
            const QStringList addAll{QStringLiteral("add"), QStringLiteral("-A")};
            const GitRun add = co_await git_runner::run(addAll, workdir, roots);
            if (add.exitCode == 0) {
                const QStringList listStaged{QStringLiteral("diff"), QStringLiteral("--cached"),
                                             QStringLiteral("--name-only")};
                const GitRun names = co_await git_runner::run(listStaged, workdir, roots);
                if (names.exitCode == 0) {
                    staged = names.standardOutput.trimmed().split(u'\n', Qt::SkipEmptyParts);
                }
            }
        }
        Json stagedJson = Json::array();
        for (const QString& file : staged) {
            stagedJson.push_back(file.toStdString());
        }
        const QStringList commitArguments{QStringLiteral("commit"), QStringLiteral("-m"), message};
        const GitRun commit = co_await git_runner::run(commitArguments, workdir, roots);
        if (commit.exitCode != 0) {
            if (commit.standardError.contains(QStringLiteral("nothing to commit")) ||
                commit.standardOutput.contains(QStringLiteral("nothing to commit"))) {
                ToolMetadata metadata;
                metadata.extra = Json{{"message", message.toStdString()}, {"stagedFiles", stagedJson}};
                co_return ToolExecutionResult::success(
                    QStringLiteral("No changes to commit. Working tree clean."),
                    QStringLiteral("No changes to commit"), std::move(metadata));
            }
            co_return ToolExecutionResult::error(
                QStringLiteral("Git commit failed: ") + commit.standardError.trimmed(),
                QStringLiteral("Commit failed"));
        }
        const QStringList logArguments{QStringLiteral("log"), QStringLiteral("-1"),
                                       QStringLiteral("--format=%H %s")};
        const GitRun log = co_await git_runner::run(logArguments, workdir, roots);
        ToolMetadata metadata;
        metadata.extra = Json{{"message", message.toStdString()},
                              {"stagedFiles", stagedJson},
                              {"commitHash", log.standardOutput.section(u' ', 0, 0).trimmed().toStdString()}};
        co_return ToolExecutionResult::success(QStringLiteral("✅ Commit created:\n%1\n\nStaged files: %2")
                                                   .arg(log.standardOutput)
                                                   .arg(staged.size()),
                                               QStringLiteral("Commit created"), std::move(metadata));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Git commit failed: ") + exceptionText(error),
                                             QStringLiteral("Execution failed"));
    }
}

}  // namespace qd::tessary
