#include "tessary/core/tool/tools/write_tool.h"

#include "framework/storage/atomic_file.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/line_diff.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/file_system_adapter.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

WriteTool::WriteTool(HostScope scope) : scope_(std::move(scope)) {}

QString WriteTool::description() const {
    return QStringLiteral(
        "Create a file with specified content, or overwrite an existing file with new content. Use virtual "
        "paths like "
        "workspace://artifacts/filename.md for output files. Intermediate directories will be created "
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
    const auto path = params::text(p, "filePath");
    return path && !path->isEmpty() && params::text(p, "content").has_value();
}

QStringList WriteTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        return {tool_paths::resolve(params::text(p, "filePath").value_or(QString()), context, scope_)};
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<ToolExecutionResult> WriteTool::execute(Json p, ToolContext context) {
    const auto path = params::text(p, "filePath");
    const auto content = params::text(p, "content");
    if (!path || path->isEmpty() || !content) {
        co_return ToolExecutionResult::error(
            QStringLiteral("Missing required parameters: filePath and content"),
            QStringLiteral("Invalid Parameters"));
    }
    if (!context.hasVFS() && VFSPathUtils::isVirtualPath(*path)) {
        co_return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(*path),
                                             QStringLiteral("VFS Not Initialized"));
    }
    try {
        if (context.hasVFS() && context.vfsContext->isReadOnly(*path)) {
            co_return ToolExecutionResult::error(QStringLiteral("Cannot write to read-only path: ") + *path,
                                                 QStringLiteral("Write Failed"));
        }
        const QString host = tool_paths::resolve(*path, context, scope_);
        const bool isNew = !QFileInfo::exists(host);
        QString previous;
        if (!isNew) {
            QString error;
            previous = text_file::readUtf8(host, text_file::maxReadBytes, &error).value_or(QString());
        }
        const QByteArray data = content->toUtf8();
        if (context.hasVFS()) {
            // The session's policy (size limit, blocked file types) applies to what the model writes.
            context.vfsContext->getAdapter().writeFileAsString(host, *content);
        } else {
            framework::writeFileAtomically(host, data, {.createParentFolders = true});
        }
        ToolMetadata metadata;
        metadata.extra =
            Json{{"filePath", path->toStdString()},
                 {"size", data.size()},
                 {"modified", QFileInfo(host).lastModified().toString(Qt::ISODateWithMs).toStdString()},
                 {"contentLength", content->size()},
                 {"isNewFile", isNew},
                 {"diff", simpleDiff(previous, *content).toStdString()}};
        co_return ToolExecutionResult::success(
            QStringLiteral("✅ File %1: %2")
                .arg(isNew ? QStringLiteral("created") : QStringLiteral("written"), *path),
            tool_paths::lastSegment(*path), std::move(metadata));
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Failed to write file: ") + exceptionText(error),
                                             QStringLiteral("Write Failed"));
    }
}

}  // namespace qd::tessary
