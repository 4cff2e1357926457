#include "tessary/core/tool/tools/multiedit_tool.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

namespace {

struct Edit {
    QString filePath;
    QString oldText;
    QString newText;
};

struct Loaded {
    QString filePath;
    QString hostPath;
    QString backupContent;
    QString pendingContent;
    bool written = false;
};

class MultiEditFailure : public framework::Error {
public:
    using Error::Error;
};

}  // namespace

MultiEditTool::MultiEditTool(HostScope scope) : scope_(std::move(scope)) {}

QString MultiEditTool::description() const {
    return QStringLiteral(
        "Edit multiple files at once with atomic execution. Applies text replacements to multiple files. If "
        "any edit "
        "fails, all changes are rolled back to maintain consistency. Use virtual paths like "
        "workspace://artifacts/file.md. "
        "Each edit requires: filePath, oldText (exact text to replace), newText (new text to insert). Note: "
        "oldText must "
        "match exactly including whitespace.");
}

Json MultiEditTool::inputSchema() const {
    const Json item = params::objectSchema(
        Json{
            {"filePath",
             params::property(
                 "string", QStringLiteral("Virtual path to the file (e.g., workspace://artifacts/file.md)"))},
            {"oldText",
             params::property("string", QStringLiteral("Exact text to replace (must match exactly)"))},
            {"newText", params::property("string", QStringLiteral("New text to insert"))}},
        Json::array({"filePath", "oldText", "newText"}));
    return params::objectSchema(
        Json{{"edits", Json{{"type", "array"}, {"description", "List of edits to apply"}, {"items", item}}},
             {"dryRun",
              params::property("boolean", QStringLiteral("If true, only validate edits without applying them "
                                                         "(optional)"))}},
        Json::array({"edits"}));
}

bool MultiEditTool::validateParameters(const Json& p) const {
    const auto edits = params::list(p, "edits");
    if (!edits || edits->empty()) {
        return false;
    }
    for (const Json& edit : *edits) {
        if (!edit.is_object() || !edit.contains("filePath") || !edit.contains("oldText") ||
            !edit.contains("newText")) {
            return false;
        }
        const Json& path = edit["filePath"];
        const Json& oldText = edit["oldText"];
        if (!path.is_string() || path.get<std::string>().empty() || !oldText.is_string() ||
            oldText.get<std::string>().empty() || !edit["newText"].is_string()) {
            return false;
        }
    }
    return true;
}

QString MultiEditTool::shorten(const QString& text) {
    return text.size() > 50 ? text.left(50) + QStringLiteral("...") : text;
}

QString MultiEditTool::resolveEditPath(const QString& filePath, const ToolContext& context) const {
    if (context.hasVFS()) {
        return context.vfsContext->resolve(filePath);
    }
    QString path = filePath;
    // Without a virtual file system a virtual path is read as relative to the working folder.
    if (path.startsWith(QStringLiteral("workspace://")) || path.startsWith(QStringLiteral("temp://"))) {
        path = path.mid(path.indexOf(QStringLiteral("://")) + 3);
    } else if (path.startsWith(QStringLiteral("external://")) ||
               path.startsWith(QStringLiteral("skill://"))) {
        const QString rest = path.mid(path.indexOf(QStringLiteral("://")) + 3);
        const qsizetype slash = rest.indexOf(u'/');
        path = slash < 0 ? QString() : rest.mid(slash + 1);
    }
    return scope_.confine(path.isEmpty() ? QStringLiteral(".") : path);
}

QStringList MultiEditTool::touchedPaths(const Json& p, const ToolContext& context) const {
    QStringList paths;
    const auto edits = p.contains("edits") && p["edits"].is_array() ? p["edits"] : Json::array();
    for (const Json& edit : edits) {
        try {
            const QString host = resolveEditPath(params::text(edit, "filePath").value_or(QString()), context);
            if (!paths.contains(host)) {
                paths.append(host);
            }
        } catch (const std::exception&) {
        }
    }
    return paths;
}

QCoro::Task<ToolExecutionResult> MultiEditTool::execute(Json p, ToolContext context) {
    const Json list = params::list(p, "edits").value_or(Json::array());
    const bool dryRun = params::boolean(p, "dryRun").value_or(false);
    qCDebug(lcTessary).noquote() << QStringLiteral("✏️ Multi-edit: %1 edits (dryRun: %2)")
                                        .arg(list.size())
                                        .arg(dryRun ? QStringLiteral("true") : QStringLiteral("false"));
    QList<Edit> edits;
    for (const Json& item : list) {
        edits.append(Edit{params::text(item, "filePath").value_or(QString()),
                          params::text(item, "oldText").value_or(QString()),
                          params::text(item, "newText").value_or(QString())});
    }
    if (edits.isEmpty()) {
        ToolMetadata metadata;
        metadata.extra = Json{{"reason", "no_edits"}};
        co_return ToolExecutionResult::error(QStringLiteral("No edits provided"),
                                             QStringLiteral("MultiEdit Failed"),
                                             ToolErrorContinuation::returnToModel, std::move(metadata));
    }
    const bool vfs = context.hasVFS();
    QList<Loaded> loaded;
    const auto find = [&](const QString& filePath) -> Loaded* {
        for (Loaded& file : loaded) {
            if (file.filePath == filePath) {
                return &file;
            }
        }
        return nullptr;
    };
    QStringList lines;
    try {
        for (const Edit& edit : edits) {
            if (vfs && context.vfsContext->isReadOnly(edit.filePath)) {
                throw MultiEditFailure(QStringLiteral("Cannot edit read-only path: ") + edit.filePath);
            }
            const QString host = resolveEditPath(edit.filePath, context);
            if (find(edit.filePath)) {
                continue;
            }
            if (!QFileInfo(host).isFile()) {
                throw MultiEditFailure(QStringLiteral("File not found: ") + edit.filePath);
            }
            QString error;
            const std::optional<QString> text = text_file::readUtf8(host, text_file::maxReadBytes, &error);
            if (!text) {
                throw framework::IoError(error, host);
            }
            loaded.append(Loaded{edit.filePath, host, *text, *text, false});
        }
        for (const Edit& edit : edits) {
            Loaded* file = find(edit.filePath);
            const qsizetype at = file->pendingContent.indexOf(edit.oldText);
            QString updated = file->pendingContent;
            if (at >= 0) {
                updated.replace(at, edit.oldText.size(), edit.newText);
            }
            if (at < 0 || updated == file->pendingContent) {
                throw MultiEditFailure(QStringLiteral("Old text not found in %1: \"%2\"")
                                           .arg(edit.filePath, shorten(edit.oldText)));
            }
            file->pendingContent = updated;
            lines.append(QStringLiteral("✅ Prepared: ") + edit.filePath);
            const qsizetype count = file->backupContent.count(edit.oldText);
            if (count > 1) {
                lines.append(QStringLiteral(
                                 "⚠️ Warning: Old text appears %1 times, only first occurrence replaced")
                                 .arg(count));
            }
        }
        if (!dryRun) {
            for (Loaded& file : loaded) {
                framework::writeFileAtomically(file.hostPath, file.pendingContent.toUtf8(),
                                               {.createParentFolders = vfs});
                file.written = true;
            }
        }
    } catch (const std::exception& error) {
        const QString message = exceptionText(error);
        qCWarning(lcTessary).noquote() << "⚠️ Rolling back changes due to error: " + message;
        // Only files this call wrote are put back; the others still hold whatever they held.
        for (const Loaded& file : loaded) {
            if (!file.written) {
                continue;
            }
            try {
                framework::writeFileAtomically(file.hostPath, file.backupContent.toUtf8());
            } catch (const std::exception& rollbackError) {
                qCWarning(lcTessary).noquote()
                    << "Failed to rollback " + file.filePath + ": " + exceptionText(rollbackError);
            }
        }
        ToolMetadata metadata;
        metadata.extra = Json{{"reason", message.toStdString()}};
        const bool ownFailure = dynamic_cast<const MultiEditFailure*>(&error) != nullptr;
        co_return ToolExecutionResult::error(
            ownFailure
                ? QStringLiteral("Multi-edit failed: %1\n\nChanges have been rolled back.").arg(message)
                : QStringLiteral("Multi-edit failed: ") + message,
            QStringLiteral("MultiEdit Failed"), ToolErrorContinuation::returnToModel, std::move(metadata));
    }
    qCDebug(lcTessary).noquote() << QStringLiteral("✅ Multi-edit completed: %1 edits").arg(edits.size());
    ToolMetadata metadata;
    metadata.extra = Json{{"edits_count", edits.size()}, {"dry_run", dryRun}};
    if (vfs) {
        Json files = Json::array();
        for (const Loaded& file : loaded) {
            files.push_back(file.filePath.toStdString());
        }
        metadata.extra["files_modified"] = std::move(files);
    }
    const QString body = lines.join(u'\n');
    co_return ToolExecutionResult::success(
        dryRun ? QStringLiteral("Dry-run completed:\n") + body + QStringLiteral("\n\nNo files were modified.")
               : body,
        QStringLiteral("MultiEdit Completed"), std::move(metadata));
}

}  // namespace qd::tessary
