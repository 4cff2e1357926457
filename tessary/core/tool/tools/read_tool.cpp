#include "tessary/core/tool/tools/read_tool.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/truncation/output_truncator.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace qd::tessary {

using framework::Json;

namespace {

const QStringList& binaryExtensions() {
    static const QStringList list{
        QStringLiteral("zip"), QStringLiteral("tar"), QStringLiteral("gz"),    QStringLiteral("exe"),
        QStringLiteral("dll"), QStringLiteral("so"),  QStringLiteral("class"), QStringLiteral("jar"),
        QStringLiteral("war"), QStringLiteral("7z"),  QStringLiteral("doc"),   QStringLiteral("xls"),
        QStringLiteral("ppt"), QStringLiteral("odt"), QStringLiteral("ods"),   QStringLiteral("odp"),
        QStringLiteral("bin"), QStringLiteral("dat"), QStringLiteral("obj"),   QStringLiteral("o"),
        QStringLiteral("a"),   QStringLiteral("lib"), QStringLiteral("wasm"),  QStringLiteral("pyc"),
        QStringLiteral("pyo")};
    return list;
}

QString extensionOf(const QString& path) {
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString notFoundMessage(const QString& path, const QStringList& suggestions) {
    QString text =
        QStringLiteral(
            "File not found: %1\n\nPossible reasons:\n  - Path is incorrect\n  - File has not been created "
            "yet\n  - Current workspace does not contain this file\n\nAction: verify path or inspect "
            "available files with glob.\n")
            .arg(path);
    if (!suggestions.isEmpty()) {
        text += QStringLiteral("\nDid you mean one of these similar files?\n");
        for (const QString& suggestion : suggestions.mid(0, 3)) {
            text += QStringLiteral("  - ") + suggestion + u'\n';
        }
    }
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

}  // namespace

ReadTool::ReadTool(HostScope scope, std::shared_ptr<const OutputTruncator> truncator)
    : scope_(std::move(scope)), truncator_(std::move(truncator)) {}

QString ReadTool::description() const {
    return QStringLiteral(
        "Read the contents of a file. Supports virtual paths (workspace://, external://, temp://, skill://), "
        "Office "
        "files (.docx, .xlsx, .pptx), images, and PDFs. Optional offset and limit parameters for large "
        "files.");
}

Json ReadTool::inputSchema() const {
    return params::objectSchema(
        Json{{"filePath",
              params::property("string", QStringLiteral("The path to the file to read. Use virtual paths "
                                                        "like workspace://path/to/file"))},
             {"offset",
              params::property("integer", QStringLiteral("The line number to start reading from (0-based). "
                                                         "Default is 0."))},
             {"limit", params::property("integer",
                                        QStringLiteral("The number of lines to read (defaults to 2000)."))}},
        Json::array({"filePath"}));
}

bool ReadTool::validateParameters(const Json& p) const {
    const auto path = params::text(p, "filePath");
    const auto offset = params::integer(p, "offset");
    const auto limit = params::integer(p, "limit");
    return path && !path->isEmpty() && (!offset || *offset >= 0) && (!limit || *limit > 0);
}

QStringList ReadTool::touchedPaths(const Json& p, const ToolContext& context) const {
    try {
        return {tool_paths::resolve(params::text(p, "filePath").value_or(QString()), context, scope_)};
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<ToolExecutionResult> ReadTool::execute(Json p, ToolContext context) {
    const QString path = params::text(p, "filePath").value_or(QString());
    const qint64 offset = params::integer(p, "offset").value_or(0);
    const qint64 limit = params::integer(p, "limit").value_or(defaultLimit);
    qCDebug(lcTessary).noquote() << "📂 ReadTool filePath: " + path;
    try {
        co_return readPath(path, offset, limit, context, false);
    } catch (const std::exception& error) {
        co_return ToolExecutionResult::error(QStringLiteral("Failed to read file: ") + exceptionText(error),
                                             QStringLiteral("Read Failed"));
    }
}

QString ReadTool::mimeType(const QString& path) {
    static const QHash<QString, QString> types{{QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
                                               {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
                                               {QStringLiteral("png"), QStringLiteral("image/png")},
                                               {QStringLiteral("gif"), QStringLiteral("image/gif")},
                                               {QStringLiteral("webp"), QStringLiteral("image/webp")},
                                               {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
                                               {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
                                               {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
                                               {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
                                               {QStringLiteral("txt"), QStringLiteral("text/plain")},
                                               {QStringLiteral("json"), QStringLiteral("application/json")},
                                               {QStringLiteral("xml"), QStringLiteral("application/xml")}};
    return types.value(extensionOf(path), QStringLiteral("application/octet-stream"));
}

bool ReadTool::isBinaryFile(const QString& path) {
    if (binaryExtensions().contains(extensionOf(path))) {
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcTessary) << "Failed to check if file is binary";
        return false;
    }
    const QByteArray head = file.read(4096);
    if (head.isEmpty()) {
        return false;
    }
    int control = 0;
    for (char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return true;
        }
        if (byte < 9 || (byte >= 14 && byte <= 31)) {
            ++control;
        }
    }
    return double(control) / double(head.size()) > 0.3;
}

QString ReadTool::stripSpacesFromFilename(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        return QString(path).remove(u' ');
    }
    return path.left(slash + 1) + path.mid(slash + 1).remove(u' ');
}

QString ReadTool::shownPath(const QString& hostPath, const QString& path, const ToolContext& context) const {
    if (context.hasVFS()) {
        if (auto virtualPath = context.vfsContext->toVirtualPath(hostPath)) {
            return *virtualPath;
        }
    }
    return path;
}

ToolExecutionResult ReadTool::readPath(const QString& path, qint64 offset, qint64 limit,
                                       const ToolContext& context, bool retried) const {
    const bool vfs = context.hasVFS();
    if (!vfs && VFSPathUtils::isVirtualPath(path)) {
        return ToolExecutionResult::error(tool_paths::virtualPathWithoutVfsMessage(path),
                                          QStringLiteral("VFS Not Initialized"));
    }
    const QString host = tool_paths::resolve(path, context, scope_);
    const QFileInfo info(host);
    // A folder is not a file to read: it goes the missing-file way, with suggestions.
    if (info.isFile()) {
        const QString mime = mimeType(path);
        if (mime.startsWith(QStringLiteral("image/")) || mime == u"application/pdf") {
            return readImageOrPdf(host, path, mime, context);
        }
        if (isBinaryFile(host)) {
            QString message = QStringLiteral("Cannot read binary file: ") + path;
            if (vfs) {
                message += QStringLiteral("\nTip: Use appropriate tools for this file type.");
            }
            return ToolExecutionResult::error(message, QStringLiteral("Binary File"));
        }
        return readTextFile(host, path, offset, limit, context);
    }
    const QString stripped = stripSpacesFromFilename(path);
    if (!retried && stripped != path) {
        try {
            if (QFileInfo(tool_paths::resolve(stripped, context, scope_)).isFile()) {
                qCDebug(lcTessary).noquote() << "Retrying with space-stripped path: " + stripped;
                return readPath(stripped, offset, limit, context, true);
            }
        } catch (const std::exception&) {
            // The stripped name escapes or cannot be resolved: report the original as missing.
        }
    }
    if (vfs) {
        if (auto fallback = trySkillMdFallback(path, context)) {
            return *fallback;
        }
    }
    return ToolExecutionResult::error(notFoundMessage(path, suggestions(path, host, context)),
                                      QStringLiteral("File Not Found"));
}

ToolExecutionResult ReadTool::readTextFile(const QString& hostPath, const QString& path, qint64 offset,
                                           qint64 limit, const ToolContext& context) const {
    QString error;
    const std::optional<QByteArray> bytes = text_file::readBytes(hostPath, text_file::maxReadBytes, &error);
    if (!bytes) {
        throw framework::IoError(error, hostPath);
    }
    const char* data = bytes->constData();
    const qsizetype size = bytes->size();
    if (!text_file::isValidUtf8(data, size)) {
        throw framework::IoError(QStringLiteral("File is not valid UTF-8 text: ") + path, hostPath);
    }
    const qint64 totalLines = qint64(std::count(data, data + size, '\n')) + 1;
    const qint64 start = std::min(offset, totalLines);
    const qint64 end = std::min(start + limit, totalLines);

    qsizetype position = 0;
    for (qint64 line = 0; line < start; ++line) {
        const void* newline = std::memchr(data + position, '\n', size_t(size - position));
        position = newline ? static_cast<const char*>(newline) - data + 1 : size;
    }
    QStringList kept;
    qint64 total = 0;
    bool cut = false;
    for (qint64 line = start; line < end; ++line) {
        const void* newline = std::memchr(data + position, '\n', size_t(size - position));
        const qsizetype lineEnd = newline ? static_cast<const char*>(newline) - data : size;
        QString text = QString::fromUtf8(data + position, lineEnd - position);
        if (text.size() > maxLineLength) {
            text = text.left(maxLineLength) + QStringLiteral("...");
        }
        total += text.size() + 1;
        if (total > maxCharsPerRead) {
            cut = true;
            break;
        }
        kept.append(std::move(text));
        position = lineEnd + 1;
    }
    const qint64 shown = kept.size();
    const bool complete = !cut && start + shown >= totalLines;
    const QString shownAs = shownPath(hostPath, path, context);

    QString output;
    output.reserve(qsizetype(total) + kept.size() * 8 + 200);
    if (complete) {
        output +=
            QStringLiteral("<file path=\"%1\" lines=\"%2\" shown=\"%3\" start=\"%4\" complete=\"true\">\n")
                .arg(shownAs)
                .arg(totalLines)
                .arg(shown)
                .arg(start + 1);
    } else {
        output += QStringLiteral(
                      "<file path=\"%1\" lines=\"%2\" shown=\"%3\" start=\"%4\" complete=\"false\" "
                      "next_offset=\"%5\">\n")
                      .arg(shownAs)
                      .arg(totalLines)
                      .arg(shown)
                      .arg(start + 1)
                      .arg(start + shown);
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        output += QStringLiteral("%1| ").arg(start + i + 1, 5, 10, QChar(u'0'));
        output += kept[i];
        output += u'\n';
    }
    output += QStringLiteral("</file>\n");

    const TruncationResult truncated = truncator_->truncate(output);
    ToolMetadata metadata;
    metadata.truncated = truncated.truncated;
    if (truncated.truncated) {
        metadata.outputPath = truncated.outputPath;
    }
    metadata.extra = Json{{"virtualPath", shownAs.toStdString()},
                          {"preview", kept.mid(0, 20).join(u'\n').toStdString()},
                          {"total_lines", totalLines},
                          {"lines_read", shown},
                          {"offset", offset}};
    return ToolExecutionResult::success(truncated.content, tool_paths::lastSegment(path),
                                        std::move(metadata));
}

ToolExecutionResult ReadTool::readImageOrPdf(const QString& hostPath, const QString& path,
                                             const QString& mime, const ToolContext& context) const {
    QString error;
    const std::optional<QByteArray> bytes = text_file::readBytes(hostPath, maxAttachmentBytes, &error);
    if (!bytes) {
        qCWarning(lcTessary) << "Failed to read image/PDF";
        return ToolExecutionResult::error(QStringLiteral("Failed to read file: ") + error,
                                          QStringLiteral("Read Failed"));
    }
    const QString url =
        QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(bytes->toBase64());
    const QString kind = mime == u"application/pdf" ? QStringLiteral("PDF") : QStringLiteral("Image");
    ToolMetadata metadata;
    metadata.truncated = false;
    ToolExecutionResult result = ToolExecutionResult::success(
        kind + QStringLiteral(" read successfully: ") + shownPath(hostPath, path, context),
        tool_paths::lastSegment(path), std::move(metadata));
    result.attachments = QList<FileAttachment>{
        FileAttachment{QString::number(QDateTime::currentMSecsSinceEpoch()), context.sessionId,
                       context.messageId, QStringLiteral("file"), mime, url}};
    return result;
}

std::optional<ToolExecutionResult> ReadTool::trySkillMdFallback(const QString& path,
                                                                const ToolContext& context) const {
    static const QString scheme = QStringLiteral("skill://");
    if (!path.startsWith(scheme)) {
        return std::nullopt;
    }
    const qsizetype slash = path.indexOf(u'/', scheme.size());
    if (slash < 0) {
        return std::nullopt;
    }
    const QString candidate = path.left(slash + 1) + QStringLiteral("SKILL.md");
    if (candidate == path) {
        return std::nullopt;
    }
    try {
        const QString host = context.vfsContext->resolve(candidate);
        if (!QFileInfo(host).isFile()) {
            return std::nullopt;
        }
        qCDebug(lcTessary).noquote() << "Skill file missing, falling back to SKILL.md: " + path + " -> " +
                                            candidate;
        ToolExecutionResult read = readTextFile(host, candidate, 0, defaultLimit, context);
        read.output = QStringLiteral(
                          "Note: \"%1\" not found. Skill instructions always live in SKILL.md — serving "
                          "\"%2\" instead.\n\n")
                          .arg(path, candidate) +
                      read.output;
        return read;
    } catch (const std::exception& error) {
        qCDebug(lcTessary).noquote() << "SKILL.md fallback failed for " + path + ": " + exceptionText(error);
        return std::nullopt;
    }
}

QStringList ReadTool::suggestions(const QString& path, const QString& hostPath,
                                  const ToolContext& context) const {
    QStringList found;
    const QString wanted = QFileInfo(hostPath).fileName().toLower();
    const QDir dir = QFileInfo(hostPath).absoluteDir();
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    if (context.hasVFS()) {
        const QString squeezed = QString(wanted).remove(u' ');
        for (const QFileInfo& entry : entries) {
            if (!entry.isFile()) {
                continue;
            }
            const QString name = entry.fileName().toLower().remove(u' ');
            if (name == squeezed || name.contains(squeezed) || squeezed.contains(name)) {
                if (auto virtualPath = context.vfsContext->toVirtualPath(entry.absoluteFilePath())) {
                    found.append(QString(*virtualPath).replace(u'\\', u'/'));
                }
            }
            if (found.size() >= 3) {
                break;
            }
        }
        return found;
    }
    Q_UNUSED(path);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName().toLower();
        if (name.contains(wanted) || wanted.contains(name)) {
            found.append(entry.absoluteFilePath());
        }
        if (found.size() >= 3) {
            break;
        }
    }
    return found;
}

}  // namespace qd::tessary
