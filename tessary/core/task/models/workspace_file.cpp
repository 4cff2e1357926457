#include "tessary/core/task/models/workspace_file.h"

#include <QHashFunctions>

#include <functional>

namespace qd::tessary {

using framework::Json;

namespace {

const QString kTypeNames[] = {QStringLiteral("data"),     QStringLiteral("report"),
                              QStringLiteral("code"),     QStringLiteral("image"),
                              QStringLiteral("document"), QStringLiteral("spreadsheet"),
                              QStringLiteral("chart"),    QStringLiteral("config"),
                              QStringLiteral("log"),      QStringLiteral("other")};

Json text(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

Json time(const std::optional<QDateTime>& value) {
    return value ? Json(value->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
}

QString shown(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

QString shown(const std::optional<QDateTime>& value) {
    return value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString shown(const std::optional<Json>& value) {
    return value ? QString::fromStdString(value->dump()) : QStringLiteral("null");
}

QString shown(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool sameTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (*a == *b && a->timeSpec() == b->timeSpec());
}

size_t jsonHash(const std::optional<Json>& value) {
    return value ? std::hash<std::string>{}(value->dump()) : 0;
}

size_t timeHash(const std::optional<QDateTime>& value) {
    return value ? ::qHash(value->toMSecsSinceEpoch()) : 0;
}

}  // namespace

QString workspaceFileTypeName(WorkspaceFileType type) {
    return kTypeNames[int(type)];
}

std::optional<QString> WorkspaceFile::extension() const {
    const QStringList pieces = name.split(u'.');
    if (pieces.size() <= 1) {
        return std::nullopt;
    }
    return pieces.last().toLower();
}

bool WorkspaceFile::isCode() const {
    static const QStringList code{"dart", "py",   "js",   "ts",  "java", "cpp",  "c",   "h",    "go",
                                  "rs",   "json", "yaml", "yml", "xml",  "html", "css", "scss", "md"};
    const auto ext = extension();
    return ext && code.contains(*ext);
}

bool WorkspaceFile::isImage() const {
    static const QStringList images{"jpg", "jpeg", "png", "gif", "bmp", "webp", "svg", "heic", "heif"};
    const auto ext = extension();
    return ext && images.contains(*ext);
}

QString WorkspaceFile::formatSize(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < 1048576) {
        return QString::number(double(bytes) / 1024, 'f', 1) + QStringLiteral(" KB");
    }
    if (bytes < 1073741824) {
        return QString::number(double(bytes) / 1048576, 'f', 1) + QStringLiteral(" MB");
    }
    return QString::number(double(bytes) / 1073741824, 'f', 1) + QStringLiteral(" GB");
}

std::optional<QString> WorkspaceFile::sizeDisplay() const {
    return size ? std::optional<QString>(formatSize(*size)) : std::nullopt;
}

WorkspaceFileType WorkspaceFile::inferTypeFromExtension(const QString& extension) {
    static const struct {
        QStringList extensions;
        WorkspaceFileType type;
    } table[] = {
        {{"jpg", "jpeg", "png", "gif", "bmp", "webp", "svg", "heic", "heif"}, WorkspaceFileType::image},
        {{"dart", "py", "js", "ts", "java", "cpp", "c", "h", "go", "rs"}, WorkspaceFileType::code},
        {{"pdf", "doc", "docx", "txt", "md", "rtf"}, WorkspaceFileType::document},
        {{"xls", "xlsx", "csv"}, WorkspaceFileType::spreadsheet},
        {{"json", "yaml", "yml", "xml", "toml", "ini"}, WorkspaceFileType::config},
        {{"dat", "data", "db", "sqlite"}, WorkspaceFileType::data},
        {{"log"}, WorkspaceFileType::log},
        {{"report"}, WorkspaceFileType::report},
        {{"chart", "plot"}, WorkspaceFileType::chart},
    };
    const QString lower = extension.toLower();
    for (const auto& row : table) {
        if (row.extensions.contains(lower)) {
            return row.type;
        }
    }
    return WorkspaceFileType::other;
}

Json WorkspaceFile::toJson() const {
    Json tagList = Json::array();
    for (const QString& tag : tags) {
        tagList.push_back(tag.toStdString());
    }
    return Json{{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"path", path.toStdString()},
                {"type", workspaceFileTypeName(type).toStdString()},
                {"mimeType", text(mimeType)},
                {"size", size ? Json(*size) : Json(nullptr)},
                {"isDirectory", isDirectory},
                {"taskId", text(taskId)},
                {"patientId", text(patientId)},
                {"createdAt", time(createdAt)},
                {"modifiedAt", time(modifiedAt)},
                {"content", text(content)},
                {"previewUrl", text(previewUrl)},
                {"thumbnailUrl", text(thumbnailUrl)},
                {"tags", tagList},
                {"isAIGenerated", isAIGenerated},
                {"metadata", metadata ? *metadata : Json(nullptr)}};
}

QString WorkspaceFile::toString() const {
    return QStringLiteral(
               "WorkspaceFile(id: %1, name: %2, path: %3, type: WorkspaceFileType.%4, mimeType: %5, size: "
               "%6, "
               "isDirectory: %7, taskId: %8, patientId: %9, createdAt: %10, modifiedAt: %11, content: %12, "
               "previewUrl: %13, thumbnailUrl: %14, tags: [%15], isAIGenerated: %16, metadata: %17)")
        .arg(id, name, path, workspaceFileTypeName(type), shown(mimeType),
             size ? QString::number(*size) : QStringLiteral("null"), shown(isDirectory), shown(taskId),
             shown(patientId))
        .arg(shown(createdAt), shown(modifiedAt), shown(content), shown(previewUrl), shown(thumbnailUrl),
             tags.join(QStringLiteral(", ")), shown(isAIGenerated), shown(metadata));
}

bool WorkspaceFile::operator==(const WorkspaceFile& other) const {
    return id == other.id && name == other.name && path == other.path && type == other.type &&
           mimeType == other.mimeType && size == other.size && isDirectory == other.isDirectory &&
           taskId == other.taskId && patientId == other.patientId && sameTime(createdAt, other.createdAt) &&
           sameTime(modifiedAt, other.modifiedAt) && content == other.content &&
           previewUrl == other.previewUrl && thumbnailUrl == other.thumbnailUrl && tags == other.tags &&
           isAIGenerated == other.isAIGenerated && metadata == other.metadata;
}

QList<WorkspaceFile> WorkspaceDirectory::allFiles() const {
    QList<WorkspaceFile> all = files;
    for (const WorkspaceDirectory& sub : subdirectories) {
        all += sub.allFiles();
    }
    return all;
}

qsizetype WorkspaceDirectory::totalFileCount() const {
    qsizetype count = files.size();
    for (const WorkspaceDirectory& sub : subdirectories) {
        count += sub.totalFileCount();
    }
    return count;
}

Json WorkspaceDirectory::toJson() const {
    Json fileList = Json::array();
    for (const WorkspaceFile& file : files) {
        fileList.push_back(file.toJson());
    }
    Json subList = Json::array();
    for (const WorkspaceDirectory& sub : subdirectories) {
        subList.push_back(sub.toJson());
    }
    return Json{{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"path", path.toStdString()},
                {"taskId", text(taskId)},
                {"patientId", text(patientId)},
                {"files", fileList},
                {"subdirectories", subList},
                {"createdAt", createdAt.toString(Qt::ISODateWithMs).toStdString()},
                {"modifiedAt", modifiedAt.toString(Qt::ISODateWithMs).toStdString()},
                {"isSystem", isSystem},
                {"metadata", metadata ? *metadata : Json(nullptr)}};
}

QString WorkspaceDirectory::toString() const {
    QStringList fileTexts;
    for (const WorkspaceFile& file : files) {
        fileTexts.append(file.toString());
    }
    QStringList subTexts;
    for (const WorkspaceDirectory& sub : subdirectories) {
        subTexts.append(sub.toString());
    }
    return QStringLiteral(
               "WorkspaceDirectory(id: %1, name: %2, path: %3, taskId: %4, patientId: %5, files: [%6], "
               "subdirectories: [%7], createdAt: %8, modifiedAt: %9, isSystem: %10, metadata: %11)")
        .arg(id, name, path, shown(taskId), shown(patientId), fileTexts.join(QStringLiteral(", ")),
             subTexts.join(QStringLiteral(", ")), createdAt.toString(Qt::ISODateWithMs),
             modifiedAt.toString(Qt::ISODateWithMs))
        .arg(shown(isSystem), shown(metadata));
}

bool WorkspaceDirectory::operator==(const WorkspaceDirectory& other) const {
    return id == other.id && name == other.name && path == other.path && taskId == other.taskId &&
           patientId == other.patientId && files == other.files && subdirectories == other.subdirectories &&
           sameTime(createdAt, other.createdAt) && sameTime(modifiedAt, other.modifiedAt) &&
           isSystem == other.isSystem && metadata == other.metadata;
}

size_t WorkspaceFile::hash(size_t seed) const {
    const WorkspaceFile& file = *this;
    QtPrivate::QHashCombine combine;
    size_t h = seed;
    h = combine(h, QStringLiteral("WorkspaceFile"));
    h = combine(h, file.id);
    h = combine(h, file.name);
    h = combine(h, file.path);
    h = combine(h, int(file.type));
    h = combine(h, file.mimeType.value_or(QString()));
    h = combine(h, file.size.value_or(-1));
    h = combine(h, file.isDirectory);
    h = combine(h, file.taskId.value_or(QString()));
    h = combine(h, file.patientId.value_or(QString()));
    h = combine(h, timeHash(file.createdAt));
    h = combine(h, timeHash(file.modifiedAt));
    h = combine(h, file.content.value_or(QString()));
    h = combine(h, file.previewUrl.value_or(QString()));
    h = combine(h, file.thumbnailUrl.value_or(QString()));
    h = combine(h, file.tags);
    h = combine(h, file.isAIGenerated);
    h = combine(h, jsonHash(file.metadata));
    return h;
}

size_t WorkspaceDirectory::hash(size_t seed) const {
    const WorkspaceDirectory& directory = *this;
    QtPrivate::QHashCombine combine;
    size_t h = seed;
    h = combine(h, QStringLiteral("WorkspaceDirectory"));
    h = combine(h, directory.id);
    h = combine(h, directory.name);
    h = combine(h, directory.path);
    h = combine(h, directory.taskId.value_or(QString()));
    h = combine(h, directory.patientId.value_or(QString()));
    for (const WorkspaceFile& file : directory.files) {
        h = combine(h, file.hash());
    }
    for (const WorkspaceDirectory& sub : directory.subdirectories) {
        h = combine(h, sub.hash());
    }
    h = combine(h, timeHash(directory.createdAt));
    h = combine(h, timeHash(directory.modifiedAt));
    h = combine(h, directory.isSystem);
    h = combine(h, jsonHash(directory.metadata));
    return h;
}

}  // namespace qd::tessary
