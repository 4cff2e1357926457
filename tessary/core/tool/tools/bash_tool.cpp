#include "tessary/core/tool/tools/bash_tool.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/sandboxed_process.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_transformer.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qd::tessary {

using framework::Json;

namespace {

// Held bytes of one stream: enough to show `limit` UTF-16 units (at most three bytes each), within a
// fixed ceiling whatever the model asks for.
qint64 heldBytesFor(qint64 limit) {
    return qBound<qint64>(4096, limit * 3 + 4, 32LL * 1024 * 1024);
}

}  // namespace

class BashTool::TimedOut : public framework::Error {
public:
    using Error::Error;
};

BashTool::BashTool(HostScope scope) : scope_(std::move(scope)) {}

QString BashTool::description() const {
    return QStringLiteral(
        "Execute bash commands in the project directory. The command will be executed in a bash "
        "shell. Output is limited to prevent memory issues with large outputs. Commands are subject "
        "to permission checks. Automatically retries with quoted paths for files containing spaces.");
}

Json BashTool::inputSchema() const {
    return params::objectSchema(
        Json{{"command", params::property("string", QStringLiteral("The bash command to execute"))},
             {"workdir",
              params::property("string", QStringLiteral("Working directory (optional, defaults to current "
                                                        "directory)"))},
             {"timeout",
              params::property("number", QStringLiteral("Timeout in milliseconds (optional, defaults to "
                                                        "120000 = 2 minutes)"))},
             {"maxOutput",
              params::property("number", QStringLiteral("Maximum output bytes (optional, defaults to "
                                                        "100000)"))}},
        Json::array({"command"}));
}

bool BashTool::validateParameters(const Json& p) const {
    const auto command = params::text(p, "command");
    return command && !command->isEmpty();
}

QString BashTool::privateTempFolder() {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                               .filePath(QStringLiteral("tool-tmp"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString BashTool::truncateOutput(const QString& text, qint64 limit, qint64 totalLength) {
    const qint64 length = totalLength < 0 ? text.size() : totalLength;
    if (length == 0) {
        return QStringLiteral("<bash complete=\"true\">(no output)</bash>\n");
    }
    if (length <= limit) {
        return QStringLiteral("<bash complete=\"true\" bytes=\"%1\">\n%2\n</bash>\n").arg(length).arg(text);
    }
    QString kept = text.left(qMax<qint64>(0, limit));
    const qsizetype lastBreak = kept.lastIndexOf(u'\n');
    if (lastBreak >= 0) {
        kept.truncate(lastBreak);
    }
    return QStringLiteral("<bash complete=\"false\" bytes=\"%1\" truncated=\"%2\">\n%3\n</bash>\n")
        .arg(length)
        .arg(length - limit)
        .arg(kept);
}

bool BashTool::shouldRetryWithQuoting(const QString& stderrText) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(No such file or directory|cannot access|cannot stat|cannot open|command not found: \./)"));
    return pattern.match(stderrText).hasMatch();
}

std::optional<QString> BashTool::quotePathInCommand(const QString& command, const QString& path) {
    if (command.contains(path)) {
        return QString(command).replace(path, u'"' + path + u'"');
    }
    const QString first = path.section(u' ', 0, 0);
    if (!command.contains(first)) {
        return std::nullopt;
    }
    const QRegularExpression run(
        u'(' + QRegularExpression::escape(first) + QStringLiteral(R"(((?:\s+[^\s<>|&;]+)+)?))"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = run.match(command);
    if (match.hasMatch() && match.captured(1).contains(u' ')) {
        QString fixed = command;
        fixed.replace(match.capturedStart(1), match.capturedLength(1), u'"' + match.captured(1) + u'"');
        return fixed;
    }
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    const QStringList tokens = command.split(spaces, Qt::SkipEmptyParts);
    qsizetype at = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].contains(first)) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        return std::nullopt;
    }
    QStringList out = tokens.mid(0, at);
    QString quotedPart = u'"' + tokens[at];
    qsizetype i = at + 1;
    bool closed = false;
    for (; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token.startsWith(u'-') || token.startsWith(u'|') || token.startsWith(u'>') ||
            token.startsWith(u'<') || token.startsWith(u'&') || token == u";") {
            quotedPart += u'"';
            closed = true;
            break;
        }
        quotedPart += u' ' + token;
    }
    if (!closed) {
        quotedPart += u'"';
    }
    out.append(quotedPart);
    out += tokens.mid(i);
    return out.join(u' ');
}

std::optional<QString> BashTool::tryFixPathQuoting(const QString& command, const QString& stderrText) {
    static const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral(R"((?:cat|head|tail|less|more|wc|file):\s*(.+?):)")),
        QRegularExpression(QStringLiteral("cannot access '(.+)'")),
        QRegularExpression(QStringLiteral("cannot stat '(.+)'")),
        QRegularExpression(QStringLiteral("cannot open '(.+)'"))};
    static const QRegularExpression trailing(QStringLiteral(R"([:\s]+$)"));
    for (const QRegularExpression& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.match(stderrText);
        if (!match.hasMatch()) {
            continue;
        }
        QString candidate = match.captured(1).trimmed();
        candidate.remove(trailing);
        if (!candidate.contains(u' ') || candidate.startsWith(u'"') || candidate.startsWith(u'\'')) {
            continue;
        }
        if (auto fixed = quotePathInCommand(command, candidate)) {
            return fixed;
        }
    }
    return std::nullopt;
}

QCoro::Task<BashTool::CommandResult> BashTool::runCommand(QString command, QString workdir, qint64 maxOutput,
                                                          qint64 timeoutMs, QStringList writableRoots) {
    const QString tempFolder = privateTempFolder();
    writableRoots.append(tempFolder);
    const qint64 stderrLimit = maxOutput / 10;
    ProcessRequest request;
    request.program = QStringLiteral("bash");
    request.arguments = QStringList{QStringLiteral("-c"), command};
    request.workingDirectory = workdir;
    request.timeoutMs = int(qBound(qint64(0), timeoutMs, qint64(std::numeric_limits<int>::max())));
    request.maxStdoutBytes = heldBytesFor(maxOutput);
    request.maxStderrBytes = heldBytesFor(stderrLimit);
    request.writableRoots = writableRoots;
    request.tempDir = tempFolder;
    const ProcessOutcome outcome = co_await SandboxedProcess::run(request);
    if (outcome.timedOut) {
        throw TimedOut(QStringLiteral("timed out"));
    }
    if (!outcome.started) {
        throw framework::Error(QStringLiteral("Cannot start bash: ") + outcome.startError);
    }
    // Bytes that are not UTF-8 become replacement characters; the exit code is reported either way.
    const QString out = QString::fromUtf8(outcome.standardOutput);
    const QString err = QString::fromUtf8(outcome.standardError);
    co_return CommandResult{truncateOutput(out, maxOutput, out.size() + outcome.standardOutputDropped),
                            truncateOutput(err, stderrLimit, err.size() + outcome.standardErrorDropped),
                            outcome.exitCode};
}

QCoro::Task<ToolExecutionResult> BashTool::execute(Json p, ToolContext context) {
    const QString command = params::text(p, "command").value_or(QString());
    const std::optional<QString> workdirParam = params::text(p, "workdir");
    const qint64 timeout = params::integer(p, "timeout").value_or(defaultTimeoutMs);
    const qint64 maxOutput = params::integer(p, "maxOutput").value_or(defaultMaxOutput);

    for (const QString& scheme : VFSPathUtils::schemes()) {
        if (command.contains(scheme)) {
            co_return ToolExecutionResult::error(
                QStringLiteral(
                    "Cannot use bash with VFS virtual paths (e.g. %1...).\nUse the appropriate VFS tools "
                    "instead:\n  • read_file  — read file contents\n  • write_file — write/create files\n  • "
                    "glob       — list/search files\n  • grep       — search file contents")
                    .arg(scheme),
                QStringLiteral("Invalid bash command"));
        }
    }
    try {
        const PathBoundary boundary = tool_paths::boundary(context, scope_);
        const QString base = context.hasVFS() ? context.vfsContext->workspaceRoot() : scope_.base();
        const QString workdir = boundary.confine(workdirParam.value_or(base), base);

        CommandResult result = co_await runCommand(command, workdir, maxOutput, timeout, boundary.roots());
        if (result.exitCode != 0 && shouldRetryWithQuoting(result.wrappedStderr)) {
            const std::optional<QString> fixed = tryFixPathQuoting(command, result.wrappedStderr);
            if (fixed && *fixed != command) {
                qCDebug(lcTessary).noquote() << "🔄 Retrying with fixed path quoting: " + *fixed;
                CommandResult retry =
                    co_await runCommand(*fixed, workdir, maxOutput, timeout, boundary.roots());
                if (retry.exitCode == 0) {
                    ToolMetadata metadata;
                    metadata.extra = Json{{"exitCode", 0},
                                          {"workdir", workdir.toStdString()},
                                          {"originalCommand", command.toStdString()},
                                          {"fixedCommand", fixed->toStdString()},
                                          {"autoFixed", true}};
                    co_return ToolExecutionResult::success(
                        retry.wrappedStdout, QStringLiteral("Command completed (with auto-fix)"),
                        std::move(metadata));
                }
                result = std::move(retry);
            }
        }
        const auto rewrite = [&](const QString& text) {
            return context.hasVFS() ? VFSPathTransformer(*context.vfsContext).physicalToVirtual(text) : text;
        };
        if (result.exitCode != 0) {
            co_return ToolExecutionResult::error(rewrite(result.wrappedStderr),
                                                 QStringLiteral("Command failed"));
        }
        ToolMetadata metadata;
        metadata.extra =
            Json{{"exitCode", 0}, {"workdir", workdir.toStdString()}, {"command", command.toStdString()}};
        co_return ToolExecutionResult::success(rewrite(result.wrappedStdout),
                                               QStringLiteral("Command completed"), std::move(metadata));
    } catch (const TimedOut&) {
        co_return ToolExecutionResult::error(QStringLiteral("Command timed out after %1ms").arg(timeout),
                                             QStringLiteral("Command timed out"));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Command execution failed: ") + exceptionText(error),
            QStringLiteral("Execution failed"));
    }
}

}  // namespace qd::tessary
