#include "tessary/core/tool/tools/search_replace_tool.h"

#include "framework/storage/atomic_file.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/glob_pattern.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QRegularExpression>

namespace qd::tessary {

using framework::Json;

namespace {

const QStringList& nonTextExtensions() {
    static const QStringList list{QStringLiteral("zip"),   QStringLiteral("tar"),  QStringLiteral("gz"),
                                  QStringLiteral("exe"),   QStringLiteral("dll"),  QStringLiteral("so"),
                                  QStringLiteral("class"), QStringLiteral("jar"),  QStringLiteral("png"),
                                  QStringLiteral("jpg"),   QStringLiteral("jpeg"), QStringLiteral("gif"),
                                  QStringLiteral("pdf"),   QStringLiteral("doc"),  QStringLiteral("docx"),
                                  QStringLiteral("xls"),   QStringLiteral("xlsx")};
    return list;
}

struct FileOutcome {
    QString reportedPath;
    int matchingLines = 0;
    QStringList previews;
    // Set when the file had matches but could not be read whole or written back.
    QString failure;
};

struct Matcher {
    bool useRegex = false;
    QString search;
    QString replace;
    QRegularExpression regex;

    bool matches(const QString& line) const {
        return useRegex ? regex.match(line).hasMatch() : line.contains(search);
    }
    QString apply(const QString& line) const {
        return useRegex ? SearchReplaceTool::replaceWithGroups(line, regex, replace)
                        : QString(line).replace(search, replace);
    }
};

FileOutcome processFile(const QString& file, const QString& reportedPath, const Matcher& matcher,
                        bool dryRun) {
    FileOutcome outcome{reportedPath, 0, {}, {}};
    QString error;
    const std::optional<QString> text = text_file::readUtf8(file, text_file::maxReadBytes, &error);
    if (!text) {
        qCDebug(lcTessary).noquote() << "Skipping file " + reportedPath + ": " + error;
        return outcome;
    }
    QStringList lines = text->split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!matcher.matches(lines[i])) {
            continue;
        }
        const QString replaced = matcher.apply(lines[i]);
        outcome.previews.append(QStringLiteral("Line %1: %2 → %3").arg(i + 1).arg(lines[i], replaced));
        ++outcome.matchingLines;
        lines[i] = replaced;
    }
    if (!dryRun && outcome.matchingLines > 0) {
        // The file gets exactly the lines the preview shows.
        try {
            framework::writeFileAtomically(file, lines.join(u'\n').toUtf8());
        } catch (const std::exception& writeError) {
            outcome.failure = exceptionText(writeError);
        }
    }
    return outcome;
}

}  // namespace

SearchReplaceTool::SearchReplaceTool(HostScope scope) : scope_(std::move(scope)) {}

QString SearchReplaceTool::description() const {
    return QStringLiteral(
        "Search and replace text patterns across multiple files. Use virtual paths like "
        "workspace://inbox for search path. Supports literal text or regex patterns with file "
        "filtering. Shows preview of changes before applying.");
}

Json SearchReplaceTool::inputSchema() const {
    return params::objectSchema(
        Json{{"search", params::property("string", QStringLiteral("Text or regex pattern to search for"))},
             {"replace",
              params::property("string", QStringLiteral("Replacement text (supports regex groups)"))},
             {"filePattern",
              params::property("string", QStringLiteral("File pattern to filter (e.g., \"*.md\", "
                                                        "\"**/*.md\")"))},
             {"path", params::property(
                          "string", QStringLiteral("Root virtual path for search (e.g., workspace://inbox). "
                                                   "Optional, defaults to workspace root."))},
             {"ignoreCase",
              params::property("boolean", QStringLiteral("Case-insensitive search (optional, defaults to "
                                                         "false)"))},
             {"useRegex",
              params::property("boolean", QStringLiteral("Treat search pattern as regex (optional, defaults "
                                                         "to false)"))},
             {"dryRun",
              params::property("boolean", QStringLiteral("Preview changes without modifying files (optional, "
                                                         "defaults to true)"))}},
        Json::array({"search", "replace"}));
}

bool SearchReplaceTool::validateParameters(const Json& p) const {
    const auto search = params::text(p, "search");
    const auto replace = params::text(p, "replace");
    params::text(p, "filePattern");
    params::text(p, "path");
    params::boolean(p, "ignoreCase");
    params::boolean(p, "useRegex");
    params::boolean(p, "dryRun");
    return search && !search->isEmpty() && replace;
}

QStringList SearchReplaceTool::touchedPaths(const Json& p, const ToolContext& context) const {
    return tool_paths::searchRootOrNothing(params::text(p, "path"), context, scope_);
}

QString SearchReplaceTool::replaceWithGroups(const QString& line, const QRegularExpression& regex,
                                             const QString& replacement) {
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = regex.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(line).mid(last, match.capturedStart() - last);
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement[i];
            if (c != u'$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const QChar next = replacement[i + 1];
            if (next == u'$') {
                out += u'$';
                ++i;
            } else if (next == u'&') {
                out += match.captured(0);
                ++i;
            } else if (next.isDigit()) {
                qsizetype j = i + 1;
                int group = 0;
                while (j < replacement.size() && replacement[j].isDigit() &&
                       group * 10 + replacement[j].digitValue() <= regex.captureCount()) {
                    group = group * 10 + replacement[j].digitValue();
                    ++j;
                }
                if (j == i + 1) {
                    out += c;
                    continue;
                }
                out += match.captured(group);
                i = j - 1;
            } else if (next == u'{') {
                const qsizetype close = replacement.indexOf(u'}', i + 2);
                if (close < 0) {
                    out += c;
                    continue;
                }
                const QString name = replacement.mid(i + 2, close - i - 2);
                bool numeric = false;
                const int group = name.toInt(&numeric);
                out += numeric ? match.captured(group) : match.captured(name);
                i = close;
            } else {
                out += c;
            }
        }
        last = match.capturedEnd();
        if (match.capturedLength() == 0 && last >= line.size()) {
            break;
        }
    }
    out += QStringView(line).mid(last);
    return out;
}

QCoro::Task<ToolExecutionResult> SearchReplaceTool::execute(Json p, ToolContext context) {
    const QString search = params::text(p, "search").value_or(QString());
    const QString replace = params::text(p, "replace").value_or(QString());
    const QString filePattern = params::text(p, "filePattern").value_or(QString());
    const std::optional<QString> path = params::text(p, "path");
    const bool ignoreCase = params::boolean(p, "ignoreCase").value_or(false);
    const bool useRegex = params::boolean(p, "useRegex").value_or(false);
    const bool dryRun = params::boolean(p, "dryRun").value_or(true);
    try {
        Matcher matcher{useRegex, search, replace, {}};
        if (useRegex) {
            matcher.regex = QRegularExpression(search, ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                                  : QRegularExpression::NoPatternOption);
            if (!matcher.regex.isValid()) {
                throw framework::Error(QStringLiteral("Invalid regular expression: ") +
                                       matcher.regex.errorString());
            }
        }
        const bool vfs = context.hasVFS();
        const QString shownRoot =
            vfs ? path.value_or(QStringLiteral("workspace://")) : path.value_or(scope_.base());
        const QString root = vfs ? context.vfsContext->resolve(shownRoot) : scope_.confine(shownRoot);

        QStringList files;
        std::optional<GlobPattern> glob;
        if (!filePattern.isEmpty()) {
            glob.emplace(filePattern);
        }
        FileWalker::walk(root, FileWalker::Links::skip, [&](const QString& file) {
            const QString relative = FileWalker::relativePath(file, root);
            if (glob) {
                if (glob->matches(relative)) {
                    files.append(file);
                }
            } else {
                const QString name = relative.section(u'/', -1);
                const qsizetype dot = name.lastIndexOf(u'.');
                if (dot < 0 || !nonTextExtensions().contains(name.mid(dot + 1).toLower())) {
                    files.append(file);
                }
            }
            return true;
        });

        QList<FileOutcome> kept;
        for (const QString& file : files) {
            QString reported;
            if (vfs) {
                reported = context.vfsContext->toVirtualPath(file).value_or(file);
                if (!dryRun && context.vfsContext->isReadOnly(reported)) {
                    qCDebug(lcTessary).noquote() << "Skipping read-only file: " + reported;
                    continue;
                }
            } else {
                reported = tool_paths::stripBase(file, scope_.base());
            }
            FileOutcome outcome = processFile(file, reported, matcher, dryRun);
            if (outcome.matchingLines > 0) {
                kept.append(std::move(outcome));
            }
        }

        if (kept.isEmpty()) {
            ToolMetadata metadata;
            metadata.extra = Json{{"search", search.toStdString()}, {"matchCount", 0}};
            co_return ToolExecutionResult::success(
                QStringLiteral("No matches found for pattern: \"%1\"").arg(search),
                QStringLiteral("No matches found"), std::move(metadata));
        }
        int matchCount = 0;
        Json modified = Json::array();
        Json failed = Json::array();
        QStringList lines{QStringLiteral("Found %1 files with matches:").arg(kept.size()), QString()};
        QStringList failures;
        for (const FileOutcome& outcome : kept) {
            matchCount += outcome.matchingLines;
            lines.append(
                QStringLiteral("%1: %2 matches").arg(outcome.reportedPath).arg(outcome.matchingLines));
            for (const QString& preview : outcome.previews.mid(0, 5)) {
                lines.append(QStringLiteral("  ") + preview);
            }
            if (outcome.previews.size() > 5) {
                lines.append(QStringLiteral("  ... (%1 more)").arg(outcome.previews.size() - 5));
            }
            lines.append(QString());
            if (outcome.failure.isEmpty()) {
                modified.push_back(outcome.reportedPath.toStdString());
            } else {
                failed.push_back(Json{{"path", outcome.reportedPath.toStdString()},
                                      {"error", outcome.failure.toStdString()}});
                failures.append(QStringLiteral("  %1: %2").arg(outcome.reportedPath, outcome.failure));
            }
        }
        if (dryRun) {
            lines.append(QStringLiteral("(Dry run - no files were modified)"));
        } else if (failures.isEmpty()) {
            lines.append(QStringLiteral("(Files modified successfully)"));
        } else {
            lines.append(QStringLiteral("Failed to write %1 files (left unchanged):").arg(failures.size()));
            lines += failures;
        }
        QString output = lines.join(u'\n');
        while (!output.isEmpty() && output.back().isSpace()) {
            output.chop(1);
        }
        ToolMetadata metadata;
        metadata.extra = Json{{"search", search.toStdString()},
                              {"replace", replace.toStdString()},
                              {vfs ? "virtualPath" : "path", shownRoot.toStdString()},
                              {"matchCount", matchCount},
                              {"fileCount", kept.size()},
                              {"dryRun", dryRun},
                              {"modified", modified}};
        if (!failed.empty()) {
            metadata.extra["failed"] = failed;
            co_return ToolExecutionResult::error(output, QStringLiteral("Changes partly applied"),
                                                 ToolErrorContinuation::returnToModel, std::move(metadata));
        }
        co_return ToolExecutionResult::success(
            output, dryRun ? QStringLiteral("Preview changes") : QStringLiteral("Changes applied"),
            std::move(metadata));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Search and replace failed: ") + exceptionText(error),
            QStringLiteral("Execution failed"));
    }
}

}  // namespace qd::tessary
