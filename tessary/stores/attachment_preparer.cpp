#include "tessary/stores/attachment_preparer.h"

#include "plat/qt/app_module.h"
#include "tessary/core/office/pdf_text.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"
#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/office_file_handler.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/path/unified_path_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

#include <sys/stat.h>

namespace qd::tessary {

using framework::Json;

namespace {

QString extensionOf(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

QString textOf(const Json& map, const char* key, const QString& fallback = {}) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) {
        return fallback;
    }
    const Json& value = map[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

bool isUnder(const QString& canonicalPath, const QString& root) {
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty()) {
        return false;
    }
    return canonicalPath == canonicalRoot ||
           canonicalPath.startsWith(canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/');
}

QStringList defaultRoots() {
    QStringList roots{UnifiedPathService::instance().getAppDataRoot()};
    const PathResolver& resolver = PathResolver::instance();
    if (resolver.workspaceRoot()) {
        roots.append(*resolver.workspaceRoot());
    }
    for (const auto& [id, directory] : resolver.externalDirectories()) {
        roots.append(directory.physicalPath);
    }
    return roots;
}

// Reads at most `cap` bytes; none when the file cannot be opened.
std::optional<QByteArray> readCapped(const QString& path, qint64 cap) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(cap);
}

// The caches are small: the documents of a chat, not a library.
constexpr qsizetype kCacheEntries = 64;

QString notice(const QString& name, const QString& body) {
    return QStringLiteral("【附件：") + name + QStringLiteral("】") + body;
}

}  // namespace

AttachmentAccessPolicy& AttachmentAccessPolicy::instance() {
    static AttachmentAccessPolicy policy;
    return policy;
}

AttachmentAccessPolicy::AttachmentAccessPolicy() : roots_(defaultRoots) {}

AttachmentAccessPolicy::AttachmentAccessPolicy(RootsProvider roots) : roots_(std::move(roots)) {}

void AttachmentAccessPolicy::allowPickedFile(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) {
        picked_.insert(canonical);
    }
}

bool AttachmentAccessPolicy::mayRead(const QString& path) const {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && mayReadCanonical(canonical);
}

bool AttachmentAccessPolicy::mayReadCanonical(const QString& canonical) const {
    if (picked_.contains(canonical)) {
        return true;
    }
    const QStringList roots = roots_ ? roots_() : QStringList();
    return std::any_of(roots.begin(), roots.end(),
                       [&](const QString& root) { return isUnder(canonical, root); });
}

AttachmentPreparer::AttachmentPreparer(const AttachmentAccessPolicy& policy) : policy_(policy) {}

bool AttachmentPreparer::isImagePath(const QString& path) {
    static const QStringList kExtensions{".jpg",  ".jpeg", ".png",  ".gif", ".bmp",
                                         ".webp", ".svg",  ".heic", ".heif"};
    return kExtensions.contains(extensionOf(path));
}

bool AttachmentPreparer::isTextLikePath(const QString& path) {
    static const QStringList kExtensions{".txt", ".md",  ".markdown", ".csv",  ".json", ".yaml",
                                         ".yml", ".xml", ".log",      ".ini",  ".toml", ".html",
                                         ".htm", ".rtf", ".docx",     ".xlsx", ".pptx", ".pdf"};
    return kExtensions.contains(extensionOf(path));
}

bool AttachmentPreparer::isTextLikeMime(const QString& mediaType) {
    static const QStringList kTypes{
        "application/json",
        "application/xml",
        "application/yaml",
        "application/x-yaml",
        "application/csv",
        "application/rtf",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/pdf"};
    return mediaType.startsWith(QLatin1String("text/")) || kTypes.contains(mediaType);
}

bool AttachmentPreparer::isKnownUnsupportedDocument(const QString& mediaType, const QString& path) {
    static const QStringList kExtensions{".doc", ".xls", ".ppt"};
    static const QStringList kTypes{"application/msword", "application/vnd.ms-excel",
                                    "application/vnd.ms-powerpoint"};
    return kExtensions.contains(extensionOf(path)) || kTypes.contains(mediaType);
}

QString AttachmentPreparer::normalizeImageMime(const QString& mediaType, const QString& path) {
    if (mediaType.startsWith(QLatin1String("image/"))) {
        return mediaType;
    }
    static const QHash<QString, QString> kByExtension{
        {".jpg", "image/jpeg"},    {".jpeg", "image/jpeg"}, {".png", "image/png"},
        {".gif", "image/gif"},     {".webp", "image/webp"}, {".bmp", "image/bmp"},
        {".svg", "image/svg+xml"}, {".heic", "image/heic"}, {".heif", "image/heif"}};
    return kByExtension.value(extensionOf(path), QStringLiteral("image/jpeg"));
}

ContentPart AttachmentPreparer::prepare(const Json& attachment) {
    const QString mediaType = textOf(attachment, "mimeType", QStringLiteral("application/octet-stream"));
    const QString name = textOf(attachment, "name", QStringLiteral("附件"));
    const QString status = textOf(attachment, "status", QStringLiteral("available"));
    QString path;
    for (const char* key : {"localPath", "sourcePath", "thumbnailPath"}) {
        const QString candidate = textOf(attachment, key).trimmed();
        if (!candidate.isEmpty()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        return TextContent{notice(
            name,
            QStringLiteral(
                "路径缺失，无法读取内容。这通常表示附件索引已损坏，或历史消息里只保留了元数据。\n状态：") +
                status)};
    }
    const auto stampOf = [](const struct stat& status) {
        return FileStamp{qint64(status.st_size),
                         qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    };
    const QString knownKey = path + u'\n' + name + u'\n' + mediaType;
    struct stat pathStatus {};
    const bool reached = ::stat(QFile::encodeName(path).constData(), &pathStatus) == 0;
    if (const auto known = known_.constFind(knownKey);
        reached && known != known_.constEnd() && known->device == quint64(pathStatus.st_dev) &&
        known->inode == quint64(pathStatus.st_ino) && known->stamp == stampOf(pathStatus) &&
        policy_.mayReadCanonical(known->canonical)) {
        return TextContent{known->text};
    }
    // A file outside the permitted places is treated as absent: its content and its existence
    // stay hidden from the model.
    const QString canonical = reached ? QFileInfo(path).canonicalFilePath() : QString();
    // One stat of the resolved file serves the checks, the image's size and the cache stamp.
    struct stat fileStatus {};
    const bool regular = !canonical.isEmpty() &&
                         ::stat(QFile::encodeName(canonical).constData(), &fileStatus) == 0 &&
                         S_ISREG(fileStatus.st_mode);
    if (!regular || !policy_.mayReadCanonical(canonical)) {
        if (!canonical.isEmpty()) {
            qCWarning(lcTessary) << "Attachment outside the permitted folders was not read";
        }
        const QString source = textOf(attachment, "sourcePath").trimmed();
        const QString location =
            source.isEmpty() ? QStringLiteral("索引路径：") + path : QStringLiteral("源路径：") + source;
        const QString reason = status == u"missing_source" ? QStringLiteral("源文件未找到")
                               : status == u"expired"      ? QStringLiteral("附件已过期或被清理")
                                                           : QStringLiteral("本地文件不存在");
        return TextContent{notice(name, reason + QStringLiteral("，无法读取内容。\n") + location +
                                            QStringLiteral("\n状态：") + status)};
    }
    if (mediaType.startsWith(QLatin1String("image/")) || isImagePath(path)) {
        const qint64 size = qint64(fileStatus.st_size);
        if (size > kMaxImageBytes) {
            return TextContent{
                notice(name, QStringLiteral("图片过大（%1 字节，上限 %2 字节），未发送图片内容。\n路径：")
                                     .arg(size)
                                     .arg(kMaxImageBytes) +
                                 path)};
        }
        const std::optional<QByteArray> bytes = readCapped(path, kMaxImageBytes + 1);
        if (!bytes) {
            throw framework::Error(QStringLiteral("Cannot read image attachment: ") + path);
        }
        const QString type = normalizeImageMime(mediaType, path);
        ImageContent image;
        image.image = QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                      QString::fromLatin1(bytes->toBase64());
        image.mediaType = type;
        return image;
    }
    if (isTextLikeMime(mediaType) || isTextLikePath(path)) {
        const FileStamp stamp = stampOf(fileStatus);
        QString text = readDocument(name, path, mediaType, stamp, canonical);
        // (kept only when the path led to the file just resolved and read, unchanged in between)
        if (reached && pathStatus.st_dev == fileStatus.st_dev && pathStatus.st_ino == fileStatus.st_ino &&
            stampOf(pathStatus) == stamp) {
            if (known_.size() >= kCacheEntries) {
                known_.clear();
            }
            known_.insert(knownKey, KnownDocument{quint64(pathStatus.st_dev), quint64(pathStatus.st_ino),
                                                  stamp, canonical, text});
        }
        return TextContent{std::move(text)};
    }
    if (isKnownUnsupportedDocument(mediaType, path)) {
        return TextContent{notice(
            name,
            QStringLiteral("已识别为文档类型（") + mediaType +
                QStringLiteral(
                    "），但当前仅支持直接读取 txt/md/csv/json/yaml/xml/html/rtf、PDF（best-effort）以及 "
                    "docx/xlsx/pptx。旧版 doc/xls/ppt 或复杂二进制文档请转存为 docx/xlsx/pptx 或 PDF "
                    "后重试。\n路径：") +
                path)};
    }
    return TextContent{notice(name, QStringLiteral("类型：") + mediaType + QStringLiteral("；路径：") + path +
                                        QStringLiteral("。"))};
}

QString AttachmentPreparer::readDocument(const QString& name, const QString& path, const QString& mediaType,
                                         const FileStamp& stamp, const QString& canonical) {
    const QString key = canonical + u'\n' + name + u'\n' + mediaType;
    if (const auto hit = cache_.constFind(key);
        hit != cache_.constEnd() && hit->size == stamp.size && hit->modifiedNs == stamp.modifiedNs) {
        return hit->text;
    }
    ++extractions_;
    QString providerText = documentText(name, path, mediaType);
    if (cache_.size() >= kCacheEntries) {
        cache_.clear();
    }
    cache_.insert(key, CachedText{stamp.size, stamp.modifiedNs, providerText});
    return providerText;
}

QString AttachmentPreparer::documentText(const QString& name, const QString& path, const QString& mediaType) {
    std::optional<QString> text;
    try {
        text = extractDocumentText(path);
    } catch (const std::exception& error) {
        const QString message = dynamic_cast<const OfficeFileException*>(&error)
                                    ? static_cast<const OfficeFileException&>(error).toString()
                                    : QString::fromUtf8(error.what());
        qCWarning(lcTessary).noquote() << "Failed to read document attachment: " + message;
        return notice(name, QStringLiteral("文件读取失败：") + message + QStringLiteral("\n类型：") +
                                mediaType + QStringLiteral("\n路径：") + path);
    }
    if (!text || text->trimmed().isEmpty()) {
        return notice(name,
                      QStringLiteral(
                          "文件可访问，但未能抽取出文本内容。若这是扫描版 PDF、图片型文档或旧版二进制 Office "
                          "文件，请改用可复制文本的版本。\n类型：") +
                          mediaType + QStringLiteral("\n路径：") + path);
    }
    return buildAttachmentTextForProvider(name, path, mediaType, *text);
}

std::optional<QString> AttachmentPreparer::extractDocumentText(const QString& path) {
    std::optional<QString> text;
    const QString extension = extensionOf(path);
    if (extension == u".docx" || extension == u".xlsx" || extension == u".pptx") {
        text = OfficeFileHandler().extractForAI(path);
    } else if (extension == u".pdf") {
        if (const std::optional<QByteArray> bytes = readCapped(path, kMaxDocumentBytes)) {
            text = readPdfText(*bytes);
        }
    } else {
        const std::optional<QByteArray> bytes = readCapped(path, kMaxDocumentBytes);
        if (!bytes) {
            qCWarning(lcTessary) << "Failed to read text attachment: cannot open the file";
        } else {
            text = QString::fromUtf8(*bytes);
            if (extension == u".rtf") {
                text = stripRtfControls(*text);
            }
        }
    }
    return text;
}

std::optional<QString> AttachmentPreparer::readPdfText(const QByteArray& bytes) {
    // Poppler and the seventeen libraries it needs are loaded with the first PDF, not with the
    // application.
    static const PdfTextReader reader = [] {
        const auto entry = plat::appModuleEntry<PdfTextReader (*)()>(kPdfTextModule, kPdfTextEntry, lcTessary,
                                                                    "PDF text cannot be read:");
        return entry ? entry() : PdfTextReader{};
    }();
    if (!reader) {
        return std::nullopt;
    }
    return reader(bytes);
}

QString AttachmentPreparer::stripRtfControls(const QString& text) {
    static const QRegularExpression controlGroup(QStringLiteral(R"re(\{\\[^{}]+;?)re"));
    static const QRegularExpression controlWord(QStringLiteral(R"re(\\[a-zA-Z]+\d* ?)re"));
    static const QRegularExpression braces(QStringLiteral(R"re([{}])re"));
    static const QRegularExpression whitespace(QStringLiteral(R"re(\s+)re"));
    QString out = text;
    out.remove(controlGroup);
    out.remove(controlWord);
    out.remove(braces);
    out.replace(whitespace, QStringLiteral(" "));
    return out.trimmed();
}

QString AttachmentPreparer::normalizeExtractedText(QString text) {
    static const QRegularExpression spaces(QStringLiteral(R"re([ \t]+)re"));
    static const QRegularExpression breaks(QStringLiteral(R"re(\n{3,})re"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(spaces, QStringLiteral(" "));
    text.replace(breaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString AttachmentPreparer::summarizeDocumentText(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
    }
    QStringList cues;
    QStringList keyLines;
    for (const QString& line : lines) {
        if (cues.size() < 12 && (line.startsWith(u'#') || line.startsWith(QLatin1String("===")))) {
            cues.append(line);
        }
        if (keyLines.size() < 8 && line.size() >= 24 && !line.startsWith(QLatin1String("```"))) {
            keyLines.append(line);
        }
    }
    QString out = QStringLiteral("- 文档共 %1 个字符，%2 个非空行。\n").arg(text.size()).arg(lines.size());
    if (!cues.isEmpty()) {
        out += QStringLiteral("- 结构线索：") + cues.join(QStringLiteral(" / ")) + u'\n';
    }
    if (!keyLines.isEmpty()) {
        out += QStringLiteral("- 重点摘录：\n");
        for (qsizetype i = 0; i < std::min<qsizetype>(5, keyLines.size()); ++i) {
            const QString& line = keyLines[i];
            out += QStringLiteral("  - ") +
                   (line.size() > 220 ? line.left(220) + QStringLiteral("...") : line) + u'\n';
        }
    }
    if (text.size() > kExcerptLimit) {
        out += QStringLiteral("- 正文较长，下面摘录首段、中段和末段；完整内容未全部注入。\n");
    }
    return out.trimmed();
}

QString AttachmentPreparer::buildDocumentExcerpt(const QString& text) {
    if (text.size() <= kExcerptLimit) {
        return text;
    }
    return text.left(7000) + QStringLiteral("\n\n...（中间内容已省略，以下为中段摘录）...\n") +
           text.mid((text.size() - 3500) / 2, 3500) +
           QStringLiteral("\n\n...（中间内容已省略，以下为末段摘录）...\n") + text.right(3500);
}

QString AttachmentPreparer::buildAttachmentTextForProvider(const QString& name, const QString& path,
                                                           const QString& mediaType, const QString& text) {
    const QString normalized = normalizeExtractedText(text);
    return QStringList{QStringLiteral("【附件：") + name + QStringLiteral("】"),
                       QStringLiteral("类型：") + mediaType,
                       QStringLiteral("路径：") + path,
                       QStringLiteral("字符数：%1").arg(normalized.size()),
                       QString(),
                       QStringLiteral("【智能摘要】"),
                       summarizeDocumentText(normalized),
                       QString(),
                       QStringLiteral("【正文摘录】"),
                       buildDocumentExcerpt(normalized)}
        .join(u'\n');
}

}  // namespace qd::tessary
