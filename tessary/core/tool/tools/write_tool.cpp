#include "tessary/core/tool/tools/write_tool.h"

#include "framework/storage/atomic_file.h"
#include "tessary/core/citation/citation_parser.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/line_diff.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/file_system_adapter.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qd::tessary {

using framework::Json;

namespace {

bool isText(const Json& p, const char* key) {
    return p.is_object() && p.contains(key) && p[key].is_string();
}

QString firstSegment(const QString& path) {
    return path.split(u'/').first();
}

bool isReservedFirstSegment(const QString& path) {
    return ReservedDirectoryNames::all().contains(firstSegment(path).toLower());
}

QString kilobytes(qint64 size) {
    return QString::number(double(size) / 1024.0, 'f', 2);
}

struct Written {
    QString shownPath;
    qint64 size = 0;
    std::optional<FileDiff> diff;
};

QString outputText(const Written& written) {
    QString text = QStringLiteral("✅ File written: ") + written.shownPath + QStringLiteral(" (") +
                   kilobytes(written.size) + QStringLiteral("KB)");
    if (written.diff) {
        text += QStringLiteral("\n  Changes: +%1 additions, -%2 deletions")
                    .arg(written.diff->additions)
                    .arg(written.diff->deletions);
    }
    return text;
}

std::optional<FileDiff> diffOf(const std::optional<QString>& previous, const QString& content,
                               const QString& shownPath) {
    if (!previous || *previous == content) {
        return std::nullopt;
    }
    return DiffCalculator::calculateDiff(content, *previous, shownPath);
}

}  // namespace

void attachCitationMetadata(const QString& content, const QString& hostPath) {
    if (!content.contains(QStringLiteral("[^"))) {
        return;
    }
    try {
        const CitationMap citations = CitationParser::parse(content).citations;
        if (citations.isEmpty()) {
            return;
        }
        Json list = Json::array();
        for (const CitationRef& citation : citations.entries()) {
            list.push_back(citation.toJson());
        }
        const Json file{{"citationCount", citations.size()},
                        {"citations", std::move(list)},
                        {"updatedAt", QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString()}};
        framework::writeFileAtomically(hostPath + QStringLiteral(".citation_meta.json"),
                                       QByteArray::fromStdString(file.dump()), {.createParentFolders = true});
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to write citation metadata for " + hostPath + ": " +
                                              exceptionText(error);
    }
}

WriteTool::WriteTool(HostScope scope) : scope_(std::move(scope)) {}

QString WriteTool::description() const {
    return QStringLiteral(
        "Create a file with specified content, or overwrite an existing file with new content. Use virtual paths "
        "like workspace://artifacts/filename.md for output files. Intermediate directories will be created "
        "automatically.");
}

Json WriteTool::inputSchema() const {
    return params::objectSchema(
        Json{{"filePath", params::property("string", QStringLiteral("The virtual path to the file (e.g., "
                                                                    "workspace://artifacts/report.md)"))},
             {"content", params::property("string", QStringLiteral("The content to write to the file"))}},
        Json::array({"filePath", "content"}));
}

bool WriteTool::validateParameters(const Json& p) const {
    if (p.is_object() && p.contains("filePath") && p.contains("content")) {
        return isText(p, "filePath") && !p["filePath"].get<std::string>().empty() && isText(p, "content");
    }
    if (p.is_object() && p.contains("raw")) {
        if (!isText(p, "raw")) {
            return false;
        }
        const QString raw = framework::toQString(p["raw"].get<std::string>());
        return !raw.isEmpty() && raw.contains(QStringLiteral("\"filePath\"")) &&
               raw.contains(QStringLiteral("\"content\""));
    }
    return false;
}

std::optional<std::pair<QString, QString>> WriteTool::tryExtractFromRaw(const QString& raw) {
    static const QRegularExpression pathPattern(QStringLiteral("\"filePath\"\\s*:\\s*\"([^\"]*)\""));
    static const QRegularExpression contentPattern(QStringLiteral("\"content\"\\s*:\\s*\""));
    const QRegularExpressionMatch path = pathPattern.match(raw);
    const QRegularExpressionMatch content = contentPattern.match(raw);
    if (!path.hasMatch() || !content.hasMatch()) {
        return std::nullopt;
    }
    QString text = raw.mid(content.capturedEnd());
    if (text.endsWith(u'"')) {
        text.chop(1);
    }
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
        .replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return std::pair{path.captured(1), text};
}

QString WriteTool::virtualTarget(const QString& path) {
    if (VFSPathUtils::isVirtualPath(path)) {
        return path;
    }
    QString relative = path;
    relative.replace(QStringLiteral(".."), QStringLiteral("_"));
    if (isReservedFirstSegment(path)) {
        return QStringLiteral("workspace://") + relative;
    }
    qsizetype start = 0;
    while (start < relative.size() && (relative[start] == u'/' || relative[start] == u'\\')) {
        ++start;
    }
    return QStringLiteral("workspace://artifacts/") + relative.mid(start);
}

QString WriteTool::resolveAbsolutePath(const QString& path) const {
    if (QDir::isAbsolutePath(path)) {
        return path;
    }
    const QString base = scope_.base();
    const QString normalised = QDir::cleanPath(path);
    if (ReservedDirectoryNames::isReadOnlyInputPath(normalised)) {
        qCWarning(lcTessary).noquote() << "Attempted write to read-only input directory: " + path;
        static const QRegularExpression inputFolder(QStringLiteral("^/?(inbox|archived)[/\\\\]?"));
        QString rest = normalised;
        rest.remove(inputFolder);
        return QDir(base).filePath(QStringLiteral("artifacts/") + rest);
    }
    if (isReservedFirstSegment(normalised)) {
        return QDir(base).filePath(normalised);
    }
    return QDir(base).filePath(QStringLiteral("artifacts/") + normalised);
}

std::optional<std::pair<QString, QString>> WriteTool::arguments(const Json& p) const {
    if (p.is_object() && p.contains("filePath") && p.contains("content")) {
        return std::pair{params::textForm(p["filePath"]), params::textForm(p["content"])};
    }
    if (isText(p, "raw")) {
        return tryExtractFromRaw(framework::toQString(p["raw"].get<std::string>()));
    }
    return std::nullopt;
}

QStringList WriteTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        const auto args = arguments(p);
        if (!args) {
            return {};
        }
        if (context.hasVFS()) {
            return {context.vfsContext->resolve(virtualTarget(args->first))};
        }
        return {scope_.confine(resolveAbsolutePath(args->first))};
    } catch (const std::exception&) {
        return {};
    }
}

ToolExecutionResult WriteTool::writeWithVfs(const QString& path, const QString& content, const ToolContext& context) {
    VFSContext& vfs = *context.vfsContext;
    const QString target = virtualTarget(path);
    if (vfs.isReadOnly(target)) {
        return ToolExecutionResult::error(QStringLiteral("Cannot write to read-only path: ") + path +
                                              QStringLiteral("\nPlease use workspace://artifacts/ for output files."),
                                          QStringLiteral("Read-Only Path"));
    }
    const QString host = vfs.resolve(target);
    FileSystemAdapter& adapter = vfs.getAdapter();
    const bool isNew = !adapter.exists(host);
    std::optional<QString> previous;
    if (!isNew) {
        try {
            previous = adapter.readFileAsString(host);
        } catch (const std::exception& error) {
            qCWarning(lcTessary).noquote() << "Could not read the previous content of " + target + ": " +
                                                  exceptionText(error);
        }
    }
    adapter.writeFileAsString(host, content);
    Written written{target, content.size(), diffOf(previous, content, target)};
    if (const auto entry = adapter.stat(host)) {
        written.size = entry->size;
    }
    attachCitationMetadata(content, host);
    ToolMetadata metadata;
    metadata.extra = Json{{"virtualPath", target.toStdString()},
                          {"size", written.size},
                          {"contentLength", content.size()},
                          {"isNewFile", isNew},
                          {"diff", written.diff ? written.diff->toJson() : Json()}};
    return ToolExecutionResult::success(outputText(written), tool_paths::lastSegment(target), std::move(metadata));
}

ToolExecutionResult WriteTool::writeTraditional(const QString& path, const QString& content) {
    if (VFSPathUtils::isVirtualPath(path)) {
        return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(path),
                                          QStringLiteral("VFS Not Initialized"));
    }
    // Inside the working directory (and the folders registered beside it) only.
    const QString host = scope_.confine(resolveAbsolutePath(path));
    const bool isNew = !QFileInfo::exists(host);
    std::optional<QString> previous;
    if (!isNew) {
        QString error;
        previous = text_file::readUtf8(host, text_file::maxReadBytes, &error);
    }
    framework::writeFileAtomically(host, content.toUtf8(), {.createParentFolders = true});
    const QFileInfo info(host);
    Written written{path, info.size(), diffOf(previous, content, path)};
    attachCitationMetadata(content, host);
    ToolMetadata metadata;
    metadata.extra = Json{{"filePath", path.toStdString()},
                          {"size", written.size},
                          {"modified", info.lastModified().toString(Qt::ISODateWithMs).toStdString()},
                          {"contentLength", content.size()},
                          {"isNewFile", isNew},
                          {"diff", written.diff ? written.diff->toJson() : Json()}};
    return ToolExecutionResult::success(outputText(written), tool_paths::lastSegment(path), std::move(metadata));
}

QCoro::Task<ToolExecutionResult> WriteTool::execute(Json p, ToolContext context) {
    const bool hasBoth = p.is_object() && p.contains("filePath") && p.contains("content");
    if (!hasBoth && !(p.is_object() && p.contains("raw"))) {
        co_return ToolExecutionResult::error(QStringLiteral("Missing required parameters: filePath and content"),
                                             QStringLiteral("Invalid Parameters"));
    }
    const auto args = arguments(p);
    if (!args) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Could not extract filePath and content from raw parameters. The model response may "
                           "have been truncated."),
            QStringLiteral("Parse Failed"));
    }
    try {
        co_return context.hasVFS() ? writeWithVfs(args->first, args->second, context)
                                   : writeTraditional(args->first, args->second);
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Failed to write file: ") + exceptionText(error),
                                             QStringLiteral("Write Failed"));
    }
}

}  // namespace qd::tessary
