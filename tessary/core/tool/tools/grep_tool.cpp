#include "tessary/core/tool/tools/grep_tool.h"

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

class InvalidRegex : public framework::Error {
public:
    using Error::Error;
};

// Whether a match anywhere in the whole text is implied by a match in one of its lines, so that files
// without any match can be skipped after one search. Anchors to the subject's ends and look-behinds
// see different neighbours in a single line than in the whole text.
bool wholeTextPrefilterSafe(const QString& pattern) {
    static const QStringList unsafe{QStringLiteral("\\A"), QStringLiteral("\\z"), QStringLiteral("\\Z"),
                                    QStringLiteral("\\G"), QStringLiteral("(?<"), QStringLiteral("\\K")};
    for (const QString& marker : unsafe) {
        if (pattern.contains(marker)) {
            return false;
        }
    }
    return true;
}

}  // namespace

GrepTool::GrepTool(HostScope scope) : scope_(std::move(scope)) {}

QString GrepTool::description() const {
    return QStringLiteral(
        "Search for text patterns in files using regular expressions. Returns matching lines with "
        "file names and line numbers. Use virtual paths like workspace://inbox for search path. "
        "Supports standard regex patterns and file filtering.");
}

Json GrepTool::inputSchema() const {
    return params::objectSchema(
        Json{{"pattern",
              params::property("string", QStringLiteral("Regular expression pattern to search for"))},
             {"path", params::property(
                          "string", QStringLiteral("Root virtual path for search (e.g., workspace://inbox). "
                                                   "Optional, defaults to workspace root."))},
             {"filePattern",
              params::property("string", QStringLiteral("File pattern to filter (e.g., \"*.md\", "
                                                        "\"**/*.ts\")"))},
             {"ignoreCase",
              params::property("boolean", QStringLiteral("Case-insensitive search (optional, defaults to "
                                                         "false)"))},
             {"maxResults",
              params::property("number", QStringLiteral("Maximum number of results (optional, defaults "
                                                        "to 100)"))}},
        Json::array({"pattern"}));
}

bool GrepTool::validateParameters(const Json& p) const {
    params::text(p, "path");
    params::text(p, "filePattern");
    params::boolean(p, "ignoreCase");
    params::integer(p, "maxResults");
    const auto pattern = params::text(p, "pattern");
    return pattern && !pattern->isEmpty();
}

QStringList GrepTool::touchedPaths(const Json& p, const ToolContext& context) const {
    return tool_paths::searchRootOrNothing(params::text(p, "path"), context, scope_);
}

QStringList GrepTool::filesToSearch(const QString& root, const QString& filePattern,
                                    const PathBoundary& boundary) {
    QStringList files;
    if (filePattern.isEmpty()) {
        FileWalker::walk(
            root, FileWalker::Links::followInside,
            [&](const QString& path) {
                files.append(path);
                return true;
            },
            &boundary);
        return files;
    }
    const GlobPattern glob(filePattern);
    FileWalker::walk(root, FileWalker::Links::skip, [&](const QString& path) {
        if (glob.matches(FileWalker::relativePath(path, root))) {
            files.append(path);
        }
        return true;
    });
    return files;
}

QList<GrepTool::Match> GrepTool::searchFile(const QString& file, const QString& reportedPath,
                                            const QRegularExpression& regex, qint64 remaining) {
    QList<Match> results;
    if (remaining <= 0) {
        return results;
    }
    QString error;
    const std::optional<QString> text = text_file::readUtf8(file, maxFileBytes, &error);
    if (!text) {
        qCDebug(lcTessary).noquote() << "Skipping file " + file + ": " + error;
        return results;
    }
    if (wholeTextPrefilterSafe(regex.pattern()) && !regex.match(*text).hasMatch()) {
        return results;
    }
    const QStringView view(*text);
    if (view.isEmpty()) {
        return results;
    }
    qsizetype start = 0;
    qint64 number = 0;
    while (start <= view.size() && results.size() < remaining) {
        qsizetype end = start;
        while (end < view.size() && view[end] != u'\n' && view[end] != u'\r') {
            ++end;
        }
        ++number;
        const QStringView line = view.mid(start, end - start);
        // A view on the text, not a copy of the line.
        if (regex.match(QString::fromRawData(line.data(), line.size())).hasMatch()) {
            results.append(Match{reportedPath, number, line.trimmed().toString()});
        }
        if (end >= view.size()) {
            break;
        }
        start = end + ((view[end] == u'\r' && end + 1 < view.size() && view[end + 1] == u'\n') ? 2 : 1);
        if (start == view.size()) {
            break;
        }
    }
    return results;
}

QCoro::Task<ToolExecutionResult> GrepTool::execute(Json p, ToolContext context) {
    const QString pattern = params::text(p, "pattern").value_or(QString());
    const std::optional<QString> path = params::text(p, "path");
    const QString filePattern = params::text(p, "filePattern").value_or(QString());
    const bool ignoreCase = params::boolean(p, "ignoreCase").value_or(false);
    const qint64 maxResults = params::integer(p, "maxResults").value_or(100);
    try {
        QRegularExpression::PatternOptions options =
            QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;
        if (ignoreCase) {
            options |= QRegularExpression::CaseInsensitiveOption;
        }
        QRegularExpression regex(pattern, options);
        if (!regex.isValid()) {
            throw InvalidRegex(regex.errorString());
        }
        regex.optimize();

        const bool vfs = context.hasVFS();
        if (!vfs && path && tool_paths::containsVirtualScheme(*path)) {
            co_return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(*path),
                                                 QStringLiteral("VFS Not Initialized"));
        }
        const QString shownRoot =
            vfs ? path.value_or(QStringLiteral("workspace://")) : path.value_or(scope_.base());
        const QString root = vfs ? context.vfsContext->resolve(shownRoot) : scope_.confine(shownRoot);
        const PathBoundary boundary = tool_paths::boundary(context, scope_);
        const QStringList files = filesToSearch(root, filePattern, boundary);

        QList<Match> results;
        for (const QString& file : files) {
            if (results.size() >= maxResults) {
                break;
            }
            QString reported;
            if (vfs) {
                reported = context.vfsContext->toVirtualPath(file).value_or(file).replace(u'\\', u'/');
            } else {
                reported = tool_paths::stripBase(file, scope_.base());
            }
            results += searchFile(file, reported, regex, maxResults - results.size());
        }
        ToolMetadata metadata;
        if (results.isEmpty()) {
            metadata.extra = Json{{"pattern", pattern.toStdString()}, {"matchCount", 0}};
            co_return ToolExecutionResult::success(QStringLiteral("No matches found for pattern: ") + pattern,
                                                   QStringLiteral("Grep search"), std::move(metadata));
        }
        QStringList lines;
        for (const Match& match : results) {
            lines.append(match.path + u':' + QString::number(match.line));
            lines.append(QStringLiteral("  ") + match.text);
        }
        QString output = lines.join(u'\n');
        while (!output.isEmpty() && output.back().isSpace()) {
            output.chop(1);
        }
        metadata.extra =
            Json{{"pattern", pattern.toStdString()},
                 {vfs ? "virtualPath" : "path", shownRoot.toStdString()},
                 {"filePattern", filePattern.isEmpty() ? Json() : Json(filePattern.toStdString())},
                 {"matchCount", results.size()},
                 {"fileCount", files.size()}};
        co_return ToolExecutionResult::success(output, QStringLiteral("Grep search"), std::move(metadata));
    } catch (const InvalidRegex& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Invalid regular expression: ") + error.message(),
                                             QStringLiteral("Invalid regex"));
    } catch (const GlobFormatError& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Invalid regular expression: ") + error.message(),
                                             QStringLiteral("Invalid regex"));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Grep search failed: ") + exceptionText(error),
                                             QStringLiteral("Search failed"));
    }
}

}  // namespace qd::tessary
