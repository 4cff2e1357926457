#include "tessary/core/vfs/file_system_adapter.h"

#include "framework/core/errors.h"
#include "framework/storage/atomic_file.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/tool/text_file.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace qd::tessary {

using framework::IoError;

FileSystemEntry FileSystemEntry::fromFileSystemEntity(const QString& path) {
    const QFileInfo info(path);
    return FileSystemEntry{info.fileName(), info.size()};
}

DesktopFileSystemAdapter::DesktopFileSystemAdapter(VFSPolicy policy) : policy_(std::move(policy)) {}

QString DesktopFileSystemAdapter::readFileAsString(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        throw IoError(QStringLiteral("File not found"), path);
    }
    QString error;
    const std::optional<QByteArray> bytes = text_file::readBytes(path, policy_.maxFileSize, &error);
    if (!bytes) {
        throw IoError(error, path);
    }
    return QString::fromUtf8(*bytes);
}

void DesktopFileSystemAdapter::writeFileAsString(const QString& path, const QString& content) {
    const QString name = QFileInfo(path).fileName();
    for (const QString& extension : policy_.blockedExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            throw IoError(QStringLiteral("Files of type %1 may not be written").arg(extension), path);
        }
    }
    const QByteArray bytes = content.toUtf8();
    if (bytes.size() > policy_.maxFileSize) {
        throw IoError(QStringLiteral("File exceeds the size limit of %1 bytes").arg(policy_.maxFileSize),
                      path);
    }
    if (!makePrivateDirectories(QFileInfo(path).absolutePath())) {
        throw IoError(QStringLiteral("Cannot create the parent folder"), path);
    }
    framework::writeFileAtomically(path, bytes);
}

bool DesktopFileSystemAdapter::exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

std::optional<FileSystemEntry> DesktopFileSystemAdapter::stat(const QString& path) {
    if (!exists(path)) {
        return std::nullopt;
    }
    return FileSystemEntry::fromFileSystemEntity(path);
}

}  // namespace qd::tessary
