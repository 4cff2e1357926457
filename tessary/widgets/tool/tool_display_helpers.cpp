#include "tessary/widgets/tool/tool_display_helpers.h"

#include "framework/core/json_parse.h"
#include "framework/ui/theme/color_scheme.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QHash>
#include <QRegularExpression>

namespace qd::tessary {

namespace {

using framework::Json;

enum class ToolColor { none, fileWrite, shell, skill, task };

// Which argument text a tool shows; each names the tool's own argument keys.
enum class Args {
    none,
    filePath,
    multiedit,
    glob,
    grep,
    searchAndReplace,
    bash,
    gitCommit,
    gitDiff,
    webfetch,
    websearch,
    skill,
    task,
    todowrite,
    question,
    praxisSearch,
    praxisFetch,
    praxisPage,
};

struct ToolEntry {
    const char16_t* name;
    const char16_t* icon;
    ToolColor color;
    Args args;
};

// The catalogue's ids (tessary/core/tool/tools/), the skill tool's and the praxis tools'.
const QHash<QString, ToolEntry>& toolTable() {
    static const QHash<QString, ToolEntry> table{
        {QStringLiteral("read_file"), {u"Read", u"description_outlined", ToolColor::none, Args::filePath}},
        {QStringLiteral("write_file"), {u"Write", u"create_outlined", ToolColor::fileWrite, Args::filePath}},
        {QStringLiteral("edit_file"), {u"Edit", u"edit_outlined", ToolColor::fileWrite, Args::filePath}},
        {QStringLiteral("multiedit"), {u"MultiEdit", u"edit_outlined", ToolColor::fileWrite, Args::multiedit}},
        {QStringLiteral("search_and_replace"),
         {u"Replace", u"edit_outlined", ToolColor::fileWrite, Args::searchAndReplace}},
        {QStringLiteral("glob"), {u"Glob", u"folder_open_outlined", ToolColor::none, Args::glob}},
        {QStringLiteral("grep"), {u"Grep", u"manage_search", ToolColor::none, Args::grep}},
        {QStringLiteral("bash"), {u"Bash", u"terminal", ToolColor::shell, Args::bash}},
        {QStringLiteral("git_commit"), {u"GitCommit", u"commit", ToolColor::none, Args::gitCommit}},
        {QStringLiteral("git_diff"), {u"GitDiff", u"difference_outlined", ToolColor::none, Args::gitDiff}},
        {QStringLiteral("webfetch"), {u"WebFetch", u"language", ToolColor::none, Args::webfetch}},
        {QStringLiteral("websearch"), {u"WebSearch", u"travel_explore", ToolColor::none, Args::websearch}},
        {QStringLiteral("skill"), {u"Skill", u"auto_fix_high", ToolColor::skill, Args::skill}},
        {QStringLiteral("task"), {u"Task", u"smart_toy_outlined", ToolColor::task, Args::task}},
        {QStringLiteral("todoread"), {u"TodoRead", u"checklist", ToolColor::none, Args::none}},
        {QStringLiteral("todowrite"), {u"TodoWrite", u"checklist", ToolColor::none, Args::todowrite}},
        {QStringLiteral("question"), {u"Question", u"help_outline", ToolColor::none, Args::question}},
        {QStringLiteral("praxis_search_sources"),
         {u"检索资料来源", u"travel_explore", ToolColor::none, Args::praxisSearch}},
        {QStringLiteral("praxis_fetch_source"),
         {u"冻结资料来源", u"inventory_2_outlined", ToolColor::none, Args::praxisFetch}},
        {QStringLiteral("praxis_extract_evidence"),
         {u"提取证据文本", u"article_outlined", ToolColor::none, Args::none}},
        {QStringLiteral("praxis_record_production_page"),
         {u"记录本页筛选", u"playlist_add_check_circle_outlined", ToolColor::none, Args::praxisPage}},
        {QStringLiteral("praxis_validate_draft"),
         {u"校验资料草稿", u"fact_check_outlined", ToolColor::none, Args::none}},
        {QStringLiteral("deliver_praxis_draft"),
         {u"准备本地草稿", u"note_add_outlined", ToolColor::none, Args::none}},
        {QStringLiteral("praxis_run_pipeline"),
         {u"启动本地整理", u"auto_mode_outlined", ToolColor::none, Args::none}},
        {QStringLiteral("praxis_get_job"), {u"查看整理进度", u"query_stats_outlined", ToolColor::none, Args::none}},
    };
    return table;
}

const ToolEntry* entryOf(const QString& toolId) {
    const auto& table = toolTable();
    const auto it = table.constFind(toolId);
    return it == table.cend() ? nullptr : &*it;
}

// An argument as text: missing or null is empty; other kinds in their plain text form.
QString arg(const Json& args, const char* key) {
    if (!args.is_object()) {
        return {};
    }
    const auto it = args.find(key);
    return it == args.end() ? QString() : jsonAsString(*it).value_or(QString());
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

std::optional<qint64> integerArg(const Json& args, const char* key) {
    if (!args.is_object()) {
        return std::nullopt;
    }
    const auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

// A rule of the output texts: the tool whose output begins with `prefix`.
struct OutputPrefix {
    const char16_t* prefix;
    const char16_t* tool;
};

QString leftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return text.mid(i);
}

}  // namespace

QString ToolDisplayHelpers::displayName(const QString& toolId) {
    const ToolEntry* entry = entryOf(toolId);
    return entry ? QString::fromUtf16(entry->name) : toolId;
}

QString ToolDisplayHelpers::toolIcon(const QString& toolId) {
    const ToolEntry* entry = entryOf(toolId);
    return entry ? QString::fromUtf16(entry->icon) : QStringLiteral("build_outlined");
}

std::optional<QColor> ToolDisplayHelpers::toolIconColor(const QString& toolId,
                                                        const framework::ColorScheme& scheme) {
    const ToolEntry* entry = entryOf(toolId);
    switch (entry ? entry->color : ToolColor::none) {
        case ToolColor::fileWrite: return kit::palette::fileWrite();
        case ToolColor::shell: {
            QColor color = scheme.error;
            color.setAlphaF(0.85f);
            return color;
        }
        case ToolColor::skill: return kit::palette::skill();
        case ToolColor::task: return kit::palette::task();
        case ToolColor::none: break;
    }
    return std::nullopt;
}

QString ToolDisplayHelpers::truncate(const QString& text, qsizetype max) {
    return text.size() > max ? text.left(max) + QStringLiteral("…") : text;
}

QString ToolDisplayHelpers::truncatePath(const QString& path, qsizetype max) {
    if (path.isEmpty()) {
        return {};
    }
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    if (slashed.size() > max) {
        return QStringLiteral("...") + slashed.right(std::max<qsizetype>(max - 3, 0));
    }
    return slashed;
}

QString ToolDisplayHelpers::argsDisplay(const QString& toolId, const Json& args) {
    const ToolEntry* entry = entryOf(toolId);
    switch (entry ? entry->args : Args::none) {
        case Args::none: return {};
        case Args::filePath: return truncatePath(arg(args, "filePath"), 60);
        case Args::multiedit: {
            const auto it = args.is_object() ? args.find("edits") : args.end();
            if (!args.is_object() || it == args.end() || !it->is_array() || it->empty()) {
                return {};
            }
            const QString first = arg((*it)[0], "filePath");
            const qsizetype count = qsizetype(it->size());
            return count == 1 ? truncatePath(first, 55)
                              : truncatePath(first, 40) + QStringLiteral(" +") + QString::number(count - 1);
        }
        case Args::glob: return truncate(arg(args, "pattern"), 60);
        case Args::grep:
        case Args::searchAndReplace: {
            // grep searches for "pattern", search_and_replace for "search"; both take a "path".
            const QString pattern = arg(args, entry->args == Args::grep ? "pattern" : "search");
            const QString path = arg(args, "path");
            if (path.isEmpty()) {
                return quoted(truncate(pattern, 50));
            }
            return quoted(truncate(pattern, 30)) + QStringLiteral(", ") + truncatePath(path, 25);
        }
        case Args::bash: return truncate(arg(args, "command"), 60);
        case Args::gitCommit: return quoted(truncate(arg(args, "message"), 50));
        case Args::gitDiff: return arg(args, "file");
        case Args::webfetch: return truncate(arg(args, "url"), 60);
        case Args::websearch: return quoted(truncate(arg(args, "query"), 50));
        case Args::skill: return arg(args, "name");
        case Args::task: {
            const QString agent = arg(args, "subagent_type");
            const QString prompt = arg(args, "prompt");
            return agent.isEmpty() ? truncate(prompt, 55) : agent + QStringLiteral(" › ") + truncate(prompt, 40);
        }
        case Args::todowrite: {
            // A batch ("operations") or one "action" with its item text.
            const auto it = args.is_object() ? args.find("operations") : args.end();
            if (args.is_object() && it != args.end() && it->is_array()) {
                return QString::number(it->size()) + QStringLiteral(" items");
            }
            const QString action = arg(args, "action");
            const QString content = arg(args, "content");
            if (action.isEmpty() || content.isEmpty()) {
                return action;
            }
            return action + u' ' + quoted(truncate(content, 40));
        }
        case Args::question: return quoted(truncate(arg(args, "question"), 50));
        case Args::praxisSearch: {
            const QString query = arg(args, "query");
            return query.isEmpty() ? QString() : QStringLiteral("“") + truncate(query, 42) + QStringLiteral("”");
        }
        case Args::praxisFetch: return truncate(arg(args, "hitId"), 48);
        case Args::praxisPage: {
            const auto page = integerArg(args, "page");
            const auto accepted = integerArg(args, "accepted");
            const auto discovered = integerArg(args, "discovered");
            if (!page || !accepted || !discovered) {
                return {};
            }
            return QStringLiteral("第 %1 页 · 筛选 %2/%3 条").arg(*page).arg(*accepted).arg(*discovered);
        }
    }
    return {};
}

std::optional<QString> ToolDisplayHelpers::inferPraxisToolName(const QString& content) {
    if (!leftTrimmed(content).startsWith(u'{')) {
        return std::nullopt;
    }
    const Json m = framework::parseJson(framework::toStdString(content));
    if (!m.is_object()) {
        return std::nullopt;
    }
    const auto has = [&](const char* key) { return m.contains(key); };
    if (has("draftId") && (has("status") || has("baseRevision"))) {
        return QStringLiteral("deliver_praxis_draft");
    }
    if (has("acceptedCount") && has("pageCount")) {
        return QStringLiteral("praxis_record_production_page");
    }
    if (has("providerId") && m.contains("items") && m["items"].is_array()) {
        return QStringLiteral("praxis_search_sources");
    }
    if (has("sourceId") && has("availability")) {
        return QStringLiteral("praxis_fetch_source");
    }
    if (has("valid") && m["valid"].is_boolean() && m["valid"].get<bool>() && has("draftId")) {
        return QStringLiteral("praxis_validate_draft");
    }
    return std::nullopt;
}

QString ToolDisplayHelpers::inferToolName(const QString& c) {
    if (auto praxis = inferPraxisToolName(c)) {
        return *praxis;
    }
    // What the loop writes for a tool that raised.
    static const QRegularExpression failed(QStringLiteral("^Tool (\\w+) failed"));
    if (const auto match = failed.match(c); match.hasMatch()) {
        return match.captured(1);
    }
    const QString trimmed = leftTrimmed(c);
    if (trimmed.startsWith(u"<file path=")) {
        return QStringLiteral("read_file");
    }
    // read_file names the kind with a capital ("Image read successfully: …").
    static const QRegularExpression readMedia(QStringLiteral("(image|Image|PDF|video|audio) read successfully:"));
    if (readMedia.match(c).hasMatch()) {
        return QStringLiteral("read_file");
    }
    static const QRegularExpression globFound(QStringLiteral("^Found \\d+ files? matching pattern:"));
    if (globFound.match(c).hasMatch() || c.startsWith(u"No files found matching pattern:")) {
        return QStringLiteral("glob");
    }
    // grep lists "path:line" with the matching line indented under it.
    static const QRegularExpression grepHit(QStringLiteral("^[^\\n]+:\\d+\\n  "));
    if (c.startsWith(u"No matches found for pattern: \"")) {
        return QStringLiteral("search_and_replace");
    }
    if (c.startsWith(u"No matches found for pattern:") || grepHit.match(c).hasMatch()) {
        return QStringLiteral("grep");
    }
    static const QRegularExpression replaceFound(QStringLiteral("^Found \\d+ files with matches:"));
    if (replaceFound.match(c).hasMatch()) {
        return QStringLiteral("search_and_replace");
    }
    static const std::initializer_list<OutputPrefix> prefixes{
        {u"✅ File written:", u"write_file"},
        {u"✅ File edited:", u"edit_file"},
        {u"✅ Prepared:", u"multiedit"},
        {u"✅ Multi-edit completed:", u"multiedit"},
        {u"Dry-run completed:", u"multiedit"},
        {u"No changes to commit", u"git_commit"},
        {u"✅ Commit created:", u"git_commit"},
        {u"diff --git", u"git_diff"},
        {u"No changes to display.", u"git_diff"},
        {u"WebSearch is not configured", u"websearch"},
        {u"Search failed:", u"websearch"},
        {u"# Search Results:", u"websearch"},
        {u"Failed to fetch URL:", u"webfetch"},
        {u"# Fetched:", u"webfetch"},
        {u"Only http and https addresses are fetched:", u"webfetch"},
        {u"Refused to fetch an internal network address:", u"webfetch"},
        {u"# Question\n", u"question"},
        {u"Question tool is not properly configured", u"question"},
        {u"Failed to get answer:", u"question"},
        {u"No todo items.", u"todoread"},
        {u"Todo List (", u"todoread"},
        {u"Added todo item:", u"todowrite"},
        {u"Updated todo item:", u"todowrite"},
        {u"Deleted todo item:", u"todowrite"},
        {u"Todo batch completed:", u"todowrite"},
        {u"<bash complete=", u"bash"},
        {u"<subagent_result", u"task"},
    };
    for (const OutputPrefix& rule : prefixes) {
        if (c.startsWith(QStringView(rule.prefix))) {
            return QString::fromUtf16(rule.tool);
        }
    }
    if (c.startsWith(u"HTTP ") && c.contains(u"://")) {
        return QStringLiteral("webfetch");
    }
    if (c == u"No todo items." || (trimmed.startsWith(u'{') && c.contains(u"\"item_count\""))) {
        return QStringLiteral("todoread");
    }
    if (c.startsWith(u"Cleared ") && c.contains(u"todo item")) {
        return QStringLiteral("todowrite");
    }
    return QStringLiteral("tool");
}

}  // namespace qd::tessary
