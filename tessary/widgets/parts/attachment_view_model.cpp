#include "tessary/widgets/parts/attachment_view_model.h"

#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/stores/attachment_preparer.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qd::tessary {

using framework::Json;

namespace {

std::optional<QString> trimmedText(const Json& map, const char* key) {
    const auto it = map.is_object() ? map.find(key) : map.end();
    if (!map.is_object() || it == map.end()) {
        return std::nullopt;
    }
    const auto text = jsonAsString(*it);
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text->trimmed();
}

std::optional<qint64> wholeNumber(const Json& map, const char* key) {
    const auto it = map.is_object() ? map.find(key) : map.end();
    if (!map.is_object() || it == map.end() || !it->is_number()) {
        return std::nullopt;
    }
    if (it->is_number_float()) {
        return qint64(std::trunc(it->get<double>()));
    }
    return it->is_number_unsigned() ? qint64(it->get<quint64>()) : it->get<qint64>();
}

bool isTrue(const Json& map, const char* key) {
    const auto it = map.is_object() ? map.find(key) : map.end();
    return map.is_object() && it != map.end() && it->is_boolean() && it->get<bool>();
}

QString firstPresent(std::initializer_list<const std::optional<QString>*> candidates) {
    for (const auto* candidate : candidates) {
        if (*candidate && !(*candidate)->isEmpty()) {
            return **candidate;
        }
    }
    return {};
}

bool isImagePath(const QString& path) {
    static const QStringList extensions{QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                        QStringLiteral(".gif"),  QStringLiteral(".bmp"),  QStringLiteral(".webp"),
                                        QStringLiteral(".svg"),  QStringLiteral(".heic"), QStringLiteral(".heif")};
    return !path.isEmpty() && extensions.contains(AttachmentViewModel::pathExtension(path).toLower());
}

QString mimeLabelOf(const QString& mime, const QString& path) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("application/pdf"), QStringLiteral("PDF")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
         QStringLiteral("DOCX")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), QStringLiteral("XLSX")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
         QStringLiteral("PPTX")},
        {QStringLiteral("application/msword"), QStringLiteral("DOC")},
        {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("XLS")},
        {QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("PPT")},
        {QStringLiteral("application/rtf"), QStringLiteral("RTF")}};
    if (!mime.isEmpty() && mime != u"application/octet-stream") {
        if (const auto it = labels.constFind(mime); it != labels.cend()) {
            return *it;
        }
        return mime.mid(mime.lastIndexOf(u'/') + 1).toUpper();
    }
    const QString extension = AttachmentViewModel::pathExtension(path);
    return extension.isEmpty() ? QStringLiteral("未知类型") : extension.mid(1).toUpper();
}

QString iconOf(const QString& mime, const QString& path) {
    static const QHash<QString, QString> byMime{
        {QStringLiteral("application/pdf"), QStringLiteral("picture_as_pdf")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
         QStringLiteral("article")},
        {QStringLiteral("application/msword"), QStringLiteral("article")},
        {QStringLiteral("application/rtf"), QStringLiteral("article")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
         QStringLiteral("table_chart")},
        {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("table_chart")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
         QStringLiteral("slideshow")},
        {QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("slideshow")},
        {QStringLiteral("application/zip"), QStringLiteral("folder_zip")},
        {QStringLiteral("application/x-zip-compressed"), QStringLiteral("folder_zip")},
        {QStringLiteral("text/plain"), QStringLiteral("description")}};
    static const QHash<QString, QString> byExtension{
        {QStringLiteral(".pdf"), QStringLiteral("picture_as_pdf")}, {QStringLiteral(".doc"), QStringLiteral("article")},
        {QStringLiteral(".docx"), QStringLiteral("article")},       {QStringLiteral(".rtf"), QStringLiteral("article")},
        {QStringLiteral(".xls"), QStringLiteral("table_chart")},    {QStringLiteral(".xlsx"), QStringLiteral("table_chart")},
        {QStringLiteral(".csv"), QStringLiteral("table_chart")},    {QStringLiteral(".ppt"), QStringLiteral("slideshow")},
        {QStringLiteral(".pptx"), QStringLiteral("slideshow")},     {QStringLiteral(".zip"), QStringLiteral("folder_zip")},
        {QStringLiteral(".txt"), QStringLiteral("description")},    {QStringLiteral(".md"), QStringLiteral("description")},
        {QStringLiteral(".json"), QStringLiteral("description")},   {QStringLiteral(".yaml"), QStringLiteral("description")},
        {QStringLiteral(".yml"), QStringLiteral("description")},    {QStringLiteral(".heic"), QStringLiteral("image")},
        {QStringLiteral(".heif"), QStringLiteral("image")}};
    if (const auto it = byMime.constFind(mime); it != byMime.cend()) {
        return *it;
    }
    const auto it = byExtension.constFind(AttachmentViewModel::pathExtension(path).toLower());
    return it == byExtension.cend() ? QStringLiteral("insert_drive_file") : *it;
}

std::optional<QString> statusLabelOf(const QString& status) {
    if (status.isEmpty()) {
        return std::nullopt;
    }
    if (status == u"available") return QStringLiteral("已落盘");
    if (status == u"missing_source") return QStringLiteral("源文件缺失");
    if (status == u"expired") return QStringLiteral("已过期");
    return QStringLiteral("状态：") + status;
}

std::optional<QString> missingDescriptionOf(const QString& status, bool missing) {
    if (!missing) {
        return std::nullopt;
    }
    if (status == u"expired") return QStringLiteral("附件已过期，无法打开。");
    if (status == u"missing_source") return QStringLiteral("附件源文件缺失，无法打开。");
    return QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。");
}

std::optional<QString> compressionLabelOf(const Json& record, bool compressed) {
    if (!compressed) {
        return std::nullopt;
    }
    const auto original = wholeNumber(record, "originalSize");
    const auto reduced = wholeNumber(record, "compressedSize");
    if (original && reduced && *original > 0) {
        const double percent = std::clamp(double(*reduced) / double(*original) * 100.0, 0.0, 100.0);
        return QStringLiteral("已压缩至 %1%").arg(qint64(std::llround(percent)));
    }
    return QStringLiteral("已压缩");
}

}  // namespace

LocalPathAccess defaultLocalPathAccess() {
    return [](const QString& canonical) { return AttachmentAccessPolicy::instance().mayReadCanonical(canonical); };
}

std::optional<QString> permittedLocalFile(const QString& path, const LocalPathAccess& access) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile() || !access || !access(canonical)) {
        return std::nullopt;
    }
    return canonical;
}

QString AttachmentViewModel::pathExtension(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? QString() : name.mid(dot);
}

bool AttachmentViewModel::isRemoteUrl(const std::optional<QString>& path) {
    if (!path || path->isEmpty()) {
        return false;
    }
    const QUrl url(*path, QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https";
}

QString AttachmentViewModel::formatFileSize(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + u'B';
    }
    if (bytes < 1048576) {
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral("KB");
    }
    if (bytes < 1073741824) {
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral("MB");
    }
    return QString::number(double(bytes) / 1073741824.0, 'f', 1) + QStringLiteral("GB");
}

AttachmentViewModel AttachmentViewModel::fromMetadata(const Json& record, const std::optional<QString>& mimeTypeHint,
                                                      const std::optional<QString>& url,
                                                      const std::optional<QString>& titleHint,
                                                      const LocalPathAccess& access) {
    AttachmentViewModel model;
    model.metadata = record.is_object() ? record : Json::object();
    const auto hint = [](const std::optional<QString>& text) {
        return text && !text->trimmed().isEmpty() ? std::optional<QString>(text->trimmed()) : std::nullopt;
    };
    const auto name = trimmedText(record, "name");
    const auto filename = trimmedText(record, "filename");
    const auto titleFallback = hint(titleHint);
    model.title = firstPresent({&name, &filename, &titleFallback});
    if (model.title.isEmpty()) {
        model.title = QStringLiteral("附件");
    }
    const auto mime = trimmedText(record, "mimeType");
    const auto mimeFallback = hint(mimeTypeHint);
    model.mimeType = firstPresent({&mime, &mimeFallback});
    if (model.mimeType.isEmpty()) {
        model.mimeType = QStringLiteral("application/octet-stream");
    }
    model.localPath = trimmedText(record, "localPath");
    model.sourcePath = trimmedText(record, "sourcePath");
    model.thumbnailPath = trimmedText(record, "thumbnailPath");
    const std::optional<QString> urlText = url && !url->isEmpty() ? url : std::nullopt;
    if (QString resolved = firstPresent({&model.localPath, &model.thumbnailPath, &model.sourcePath, &urlText});
        !resolved.isEmpty()) {
        model.resolvedPath = resolved;
    }
    if (QString open = firstPresent({&model.localPath, &model.sourcePath, &urlText, &model.thumbnailPath});
        !open.isEmpty()) {
        model.openPath = open;
    }
    model.isRemote = isRemoteUrl(model.resolvedPath);
    if (model.resolvedPath && !model.isRemote) {
        // A file outside the permitted folders is treated as absent: neither read nor opened.
        model.existsLocally = permittedLocalFile(*model.resolvedPath, access).has_value();
        model.outsideRoots = !model.existsLocally && QFileInfo(*model.resolvedPath).exists();
    }
    // An address's query and fragment are not part of its file name.
    const QString shownPath =
        model.isRemote ? QUrl(*model.resolvedPath).path() : model.resolvedPath.value_or(QString());
    model.isImage = model.mimeType.startsWith(u"image/") || isImagePath(shownPath);
    model.isCompressed = isTrue(record, "compressed");
    const QString status = trimmedText(record, "status").value_or(QString());
    model.isMissing = isTrue(record, "missing") || status == u"missing_source" || status == u"expired" ||
                      status == u"missing";
    model.mimeLabel = mimeLabelOf(model.mimeType, shownPath);
    model.icon = iconOf(model.mimeType, shownPath);
    model.isAvailable = model.existsLocally || model.isRemote;
    model.statusLabel = statusLabelOf(status);
    model.missingDescription = missingDescriptionOf(status, model.isMissing);
    model.compressionLabel = compressionLabelOf(record, model.isCompressed);
    if (const auto size = wholeNumber(record, "size")) {
        model.sizeLabel = formatFileSize(*size);
    }
    return model;
}

AttachmentViewModel AttachmentViewModel::fromFilePart(const FilePart& part, const LocalPathAccess& access) {
    return fromMetadata(part.metadataMap, part.mime, part.url, part.filename, access).copyWithSize(part.size);
}

AttachmentViewModel AttachmentViewModel::copyWithSize(std::optional<qint64> size) const {
    AttachmentViewModel copy = *this;
    if (size) {
        copy.sizeLabel = formatFileSize(*size);
    }
    return copy;
}

FilePart AttachmentViewModel::toFilePart(const QDateTime& createdAt, const QString& id, const QString& messageId,
                                         std::optional<qint64> size) const {
    FilePart part;
    part.size = wholeNumber(metadata, "size");
    if (!part.size) {
        part.size = size;
    }
    const auto ownId = metadata.contains("id") ? jsonAsString(metadata["id"]) : std::nullopt;
    part.id = ownId.value_or(id);
    const auto created = trimmedText(metadata, "createdAt");
    const QDateTime parsed = created ? QDateTime::fromString(*created, Qt::ISODateWithMs) : QDateTime();
    part.createdAt = parsed.isValid() ? parsed : createdAt;
    part.url = thumbnailPath && !thumbnailPath->isEmpty() ? thumbnailPath : resolvedPath;
    part.messageId = messageId;
    part.isSynthetic = false;
    part.metadataMap = metadata;
    part.filename = title;
    part.mime = mimeType;
    return part;
}

}  // namespace qd::tessary
