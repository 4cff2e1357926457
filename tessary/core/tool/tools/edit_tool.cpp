#include "tessary/core/tool/tools/edit_tool.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/line_diff.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

EditTool::EditTool(HostScope scope) : scope_(std::move(scope)) {}

QString EditTool::description() const {
    return QStringLiteral(
        "Edit a file by replacing a specific text with new text. The old text must match exactly (including "
        "whitespace). If the old text appears multiple times, only the first occurrence will be replaced. "
        "Use virtual "
        "paths like workspace://artifacts/filename.md.");
}

Json EditTool::inputSchema() const {
    return params::objectSchema(
        Json{{"filePath", params::property("string", QStringLiteral("The virtual path to the file (e.g., "
                                                                    "workspace://artifacts/report.md)"))},
             {"oldText",
              params::property("string", QStringLiteral("The exact text to replace. Must match exactly "
                                                        "including whitespace."))},
             {"newText", params::property("string", QStringLiteral("The new text to replace with."))}},
        Json::array({"filePath", "oldText", "newText"}));
}

bool EditTool::validateParameters(const Json& p) const {
    const auto path = params::text(p, "filePath");
    const auto oldText = params::text(p, "oldText");
    const auto newText = params::text(p, "newText");
    return path && !path->isEmpty() && oldText && !oldText->isEmpty() && newText;
}

QStringList EditTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        return {tool_paths::resolve(params::text(p, "filePath").value_or(QString()), context, scope_)};
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<ToolExecutionResult> EditTool::execute(Json p, ToolContext context) {
    const QString path = params::text(p, "filePath").value_or(QString());
    const QString oldText = params::text(p, "oldText").value_or(QString());
    const QString newText = params::text(p, "newText").value_or(QString());
    qCDebug(lcTessary).noquote() << "✏️ EditTool filePath: " + path;
    try {
        co_return edit(path, oldText, newText, context);
    } catch (const std::exception& error) {
        qCWarning(lcTessary) << "Failed to edit file";
        co_return ToolExecutionResult::error(QStringLiteral("Failed to edit file: ") + exceptionText(error),
                                             QStringLiteral("Edit Failed"));
    }
}

ToolExecutionResult EditTool::edit(const QString& path, const QString& oldText, const QString& newText,
                                   const ToolContext& context) const {
    const bool vfs = context.hasVFS();
    if (!vfs && VFSPathUtils::isVirtualPath(path)) {
        return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(path),
                                          QStringLiteral("VFS Not Initialized"));
    }
    if (vfs && context.vfsContext->isReadOnly(path)) {
        return ToolExecutionResult::error(
            QStringLiteral("Cannot edit read-only path: %1\nInbox files cannot be modified.").arg(path),
            QStringLiteral("Read-Only Path"));
    }
    const QString host = tool_paths::resolve(path, context, scope_);
    if (vfs) {
        qCDebug(lcTessary).noquote() << "Editing file (VFS): " + path + " -> " + host;
    }
    if (!QFileInfo(host).isFile()) {
        return ToolExecutionResult::error(QStringLiteral("File not found: ") + path,
                                          QStringLiteral("File Not Found"));
    }
    QString error;
    const std::optional<QString> content = text_file::readUtf8(host, text_file::maxReadBytes, &error);
    if (!content) {
        throw framework::IoError(error, host);
    }
    const qsizetype at = content->indexOf(oldText);
    if (at < 0) {
        return ToolExecutionResult::error(
            QStringLiteral("The specified old text was not found in the file. Make sure "
                           "it matches exactly, including whitespace."),
            QStringLiteral("Text Not Found"));
    }
    QString updated = *content;
    updated.replace(at, oldText.size(), newText);
    if (updated == *content) {
        return ToolExecutionResult::error(
            QStringLiteral("Failed to replace text. The old text may appear multiple "
                           "times, or there might be encoding differences."),
            QStringLiteral("Edit Failed"));
    }
    framework::writeFileAtomically(host, updated.toUtf8());

    ToolMetadata metadata;
    metadata.extra = Json{{vfs ? "virtualPath" : "filePath", path.toStdString()},
                          {"oldTextLength", oldText.size()},
                          {"newTextLength", newText.size()},
                          {"diff", simpleDiff(oldText, newText).toStdString()}};
    QString output = QStringLiteral("✅ File edited: ") + path;
    if (vfs) {
        const LineDiffCounts counts = countLineChanges(updated, *content);
        output += QStringLiteral("\n  Changes: +%1 additions, -%2 deletions")
                      .arg(counts.additions)
                      .arg(counts.deletions);
    }
    return ToolExecutionResult::success(output, tool_paths::lastSegment(path), std::move(metadata));
}

}  // namespace qd::tessary
