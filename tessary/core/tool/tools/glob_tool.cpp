#include "tessary/core/tool/tools/glob_tool.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/file_walker.h"
#include "tessary/core/tool/glob_pattern.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QMap>

#include <algorithm>

namespace qd::tessary {

using framework::Json;

namespace {

constexpr int maxSamples = 200;
constexpr int maxListed = 20;
constexpr int maxGroups = 12;

QString stripTrailing(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

Json toJsonList(const QStringList& list) {
    Json array = Json::array();
    for (const QString& item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}

// Walks `root` and gives the matching host paths and up to 200 relative sample paths.
std::pair<QStringList, QStringList> walkMatches(const QString& root, const GlobPattern& glob) {
    QStringList matches;
    QStringList samples;
    FileWalker::walk(root, FileWalker::Links::skip, [&](const QString& path) {
        const QString relative = FileWalker::relativePath(path, root);
        if (samples.size() < maxSamples) {
            samples.append(relative);
        }
        if (glob.matches(relative)) {
            matches.append(path);
        }
        return true;
    });
    return {matches, samples};
}

}  // namespace

GlobTool::GlobTool(HostScope scope) : scope_(std::move(scope)) {}

QString GlobTool::description() const {
    return QStringLiteral(
        "Search for files using glob patterns. Returns a list of file paths matching the given "
        "pattern. Use virtual paths like workspace://inbox for search path. Supports standard glob "
        "patterns like **/*.dart, lib/**/*.dart, etc.");
}

Json GlobTool::inputSchema() const {
    return params::objectSchema(
        Json{{"pattern", params::property("string", QStringLiteral("Glob pattern (e.g., \"**/*.md\")"))},
             {"path", params::property(
                          "string", QStringLiteral("Root virtual path for search (e.g., workspace://inbox). "
                                                   "Optional, defaults to workspace root."))}},
        Json::array({"pattern"}));
}

bool GlobTool::validateParameters(const Json& p) const {
    params::text(p, "path");
    return params::text(p, "pattern").has_value();
}

QStringList GlobTool::touchedPaths(const Json& p, const ToolContext& context) const {
    return tool_paths::searchRootOrNothing(params::text(p, "path"), context, scope_);
}

QCoro::Task<ToolExecutionResult> GlobTool::execute(Json p, ToolContext context) {
    const QString pattern = params::text(p, "pattern").value_or(QString());
    const std::optional<QString> path = params::text(p, "path");
    if (pattern.isEmpty()) {
        ToolMetadata metadata;
        metadata.extra = Json{{"pattern", ""}, {"matchCount", 0}};
        co_return ToolExecutionResult::success(
            QStringLiteral("No files found matching pattern: (empty pattern)"), QStringLiteral("Glob search"),
            std::move(metadata));
    }
    try {
        co_return context.hasVFS() ? globWithVFS(pattern, path, context) : globTraditional(pattern, path);
    } catch (const framework::IoError& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Path error: ") + error.message(),
                                             QStringLiteral("Path error"));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Glob search failed: ") + exceptionText(error),
                                             QStringLiteral("Search failed"));
    }
}

ToolExecutionResult GlobTool::globTraditional(const QString& pattern,
                                              const std::optional<QString>& path) const {
    if (path && tool_paths::containsVirtualScheme(*path)) {
        return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(*path),
                                          QStringLiteral("VFS Not Initialized"));
    }
    const QString shownRoot = path.value_or(scope_.base());
    const QString root = scope_.confine(shownRoot);
    const GlobPattern glob(pattern);
    auto [matches, samples] = walkMatches(root, glob);
    std::sort(matches.begin(), matches.end());
    ToolMetadata metadata;
    metadata.extra = Json{{"pattern", pattern.toStdString()},
                          {"path", shownRoot.toStdString()},
                          {"matchCount", matches.size()},
                          {"matches", toJsonList(matches)}};
    return ToolExecutionResult::success(formatGlobResult(matches, pattern, shownRoot, samples),
                                        QStringLiteral("Glob search"), std::move(metadata));
}

ToolExecutionResult GlobTool::globWithVFS(const QString& pattern, const std::optional<QString>& path,
                                          const ToolContext& context) const {
    VFSContext& vfs = *context.vfsContext;
    const QString virtualRoot = path.value_or(QStringLiteral("workspace://"));
    QString root;
    try {
        root = vfs.resolve(virtualRoot);
    } catch (const VFSException& error) {
        ToolMetadata metadata;
        metadata.extra = Json{{"pattern", pattern.toStdString()},
                              {"virtualPath", virtualRoot.toStdString()},
                              {"matchCount", 0},
                              {"matches", Json::array()}};
        return ToolExecutionResult::success(
            formatUnavailableRootResult(pattern, virtualRoot, error.text(), vfs),
            QStringLiteral("Glob search"), std::move(metadata));
    }
    const GlobPattern glob(pattern);
    const auto [hostMatches, samples] = walkMatches(root, glob);
    QStringList matches;
    int unmapped = 0;
    for (const QString& host : hostMatches) {
        if (auto virtualPath = vfs.toVirtualPath(host)) {
            matches.append(QString(*virtualPath).replace(u'\\', u'/'));
        } else {
            ++unmapped;
            qCWarning(lcTessary).noquote() << "No virtual path for match: " + host;
        }
    }
    if (unmapped > 0) {
        qCWarning(lcTessary) << "Matches without a virtual path left out:" << unmapped;
    }
    std::sort(matches.begin(), matches.end());
    ToolMetadata metadata;
    metadata.extra = Json{{"pattern", pattern.toStdString()},
                          {"virtualPath", virtualRoot.toStdString()},
                          {"matchCount", matches.size()},
                          {"matches", toJsonList(matches)}};
    return ToolExecutionResult::success(formatGlobResult(matches, pattern, virtualRoot, samples),
                                        QStringLiteral("Glob search"), std::move(metadata));
}

QList<std::tuple<QString, int, QString>> GlobTool::groupByNextSegment(const QStringList& matches) {
    const auto dirSegments = [](const QString& path) {
        QStringList parts = path.split(u'/');
        parts.removeLast();
        return parts;
    };
    QStringList common = matches.isEmpty() ? QStringList() : dirSegments(matches.first());
    for (const QString& path : matches) {
        if (common.isEmpty()) {
            break;
        }
        const QStringList segments = dirSegments(path);
        qsizetype shared = 0;
        while (shared < common.size() && shared < segments.size() && common[shared] == segments[shared]) {
            ++shared;
        }
        common = common.mid(0, shared);
    }
    QMap<QString, std::pair<int, QString>> groups;
    for (const QString& path : matches) {
        const QStringList segments = dirSegments(path);
        const QString key = segments.size() > common.size() ? segments[common.size()] : QString();
        auto it = groups.find(key);
        if (it == groups.end()) {
            groups.insert(key, {1, path});
        } else {
            ++it->first;
        }
    }
    QList<std::tuple<QString, int, QString>> result;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        result.append({it.key(), it->first, it->second});
    }
    return result;
}

QString GlobTool::formatGlobResult(const QStringList& matches, const QString& pattern,
                                   const QString& searchPath, const QStringList& samples) {
    if (matches.isEmpty()) {
        return formatEmptyResult(pattern, searchPath, samples);
    }
    const qsizetype n = matches.size();
    QStringList lines{
        QStringLiteral("Found %1 file%2 matching pattern: %3").arg(n).arg(n > 1 ? "s" : "").arg(pattern),
        QStringLiteral("Search path: ") + searchPath, QString()};
    if (n <= maxListed) {
        lines += matches;
        return stripTrailing(lines.join(u'\n'));
    }
    const auto groups = groupByNextSegment(matches);
    if (groups.size() <= 1 || groups.size() > maxListed) {
        lines.append(QStringLiteral("Showing first 20 files:"));
        lines.append(QString());
        lines += matches.mid(0, maxListed);
        lines.append(QString());
        const qsizetype more = n - maxListed;
        lines.append(QStringLiteral("... and %1 more file%2").arg(more).arg(more > 1 ? "s" : ""));
        lines.append(
            QStringLiteral("💡 Tip: Use specific patterns to narrow down results (e.g., `**/*病程记录.md`)"));
        return stripTrailing(lines.join(u'\n'));
    }
    lines.append(QStringLiteral("Files by directory:"));
    for (qsizetype i = 0; i < groups.size() && i < maxGroups; ++i) {
        const auto& [key, count, first] = groups[i];
        lines.append(QStringLiteral("  %1 (%2 files)")
                         .arg(key.isEmpty() ? QStringLiteral("(search root)") : key + u'/')
                         .arg(count));
    }
    if (groups.size() > maxGroups) {
        lines.append(QStringLiteral("  ... and %1 more directories").arg(groups.size() - maxGroups));
    }
    lines.append(QString());
    lines.append(QStringLiteral("Sample file from each directory:"));
    for (qsizetype i = 0; i < groups.size() && i < maxGroups; ++i) {
        lines.append(QStringLiteral("  ") + std::get<2>(groups[i]));
    }
    lines.append(QString());
    lines.append(QStringLiteral(
        "💡 Tip: target one directory with `<directory>/**/*`; to match a DIRECTORY name put the "
        "wildcard on a middle segment, e.g. `**/*keyword*/**/*`."));
    return stripTrailing(lines.join(u'\n'));
}

QString GlobTool::formatEmptyResult(const QString& pattern, const QString& searchPath,
                                    const QStringList& samples) {
    QStringList lines{QStringLiteral("No files found matching pattern: ") + pattern, QString(),
                      QStringLiteral("Search path: ") + searchPath};
    if (!samples.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("Files that exist under the search root (sample):"));
        for (const QString& sample : samples.mid(0, 8)) {
            lines.append(QStringLiteral("  ") + sample);
        }
    }
    lines.append(QString());
    lines.append(
        QStringLiteral("💡 Tip: each glob segment matches exactly one path segment, and the LAST segment "
                       "matches file names only — "
                       "directories are never returned. To find files under a directory whose name contains "
                       "a keyword, put the "
                       "wildcard on a middle segment, e.g. `**/*keyword*/**/*`."));
    return stripTrailing(lines.join(u'\n'));
}

QString GlobTool::formatUnavailableRootResult(const QString& pattern, const QString& virtualPath,
                                              const QString& error, const VFSContext& vfs) {
    QStringList roots{QStringLiteral("workspace://"), QStringLiteral("temp://")};
    for (const VfsExternalDirectory& dir : vfs.getExternalDirs()) {
        roots.append(QStringLiteral("external://%1/").arg(dir.id));
    }
    const QStringList lines{
        QStringLiteral("No files found matching pattern: ") + pattern,
        QString(),
        QStringLiteral("Search path: ") + virtualPath,
        QStringLiteral("⚠️ Search root unavailable: ") + error,
        QString(),
        QStringLiteral("Available search roots: ") + roots.join(QStringLiteral(", ")),
        QStringLiteral(
            "💡 Tip: Only the roots listed above exist in this session. Search under workspace:// for user "
            "files.")};
    return stripTrailing(lines.join(u'\n'));
}

}  // namespace qd::tessary
