#include "tessary/core/workspace/workspace_tree_scanner.h"

#include "framework/core/errors.h"
#include "tessary/core/logging.h"

#include <QFile>
#include <QTimeZone>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qd::tessary {

namespace {

QDateTime modificationTime(const struct stat& info) {
    const qint64 ms = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

WorkspaceDirectory emptyRecord(const QString& path) {
    WorkspaceDirectory record;
    record.id = path;
    record.path = path;
    record.name = lastComponent(path);
    record.createdAt = QDateTime::currentDateTimeUtc();
    record.modifiedAt = record.createdAt;
    record.isSystem = true;
    return record;
}

WorkspaceFile fileRecord(const QString& path, const QString& name, const struct stat& info) {
    WorkspaceFile file;
    file.id = path;
    file.path = path;
    file.name = name;
    file.type = WorkspaceFileType::other;
    file.size = qint64(info.st_size);
    file.modifiedAt = modificationTime(info);
    return file;
}

WorkspaceDirectory scanFolder(const QString& path, const QSet<QString>& skipped) {
    const QByteArray native = QFile::encodeName(path);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native.constData()));
    if (!dir) {
        qCWarning(lcTessary).noquote()
            << "Skipped unreadable directory: " + path + " (" + errnoText(errno) + ")";
        return emptyRecord(path);
    }
    const int fd = ::dirfd(dir.get());
    WorkspaceDirectory record;
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* rawName = entry->d_name;
        if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0) {
            continue;
        }
        const QString name = QFile::decodeName(rawName);
        const QString entryPath = prefix + name;
        struct stat info {};
        if (::fstatat(fd, rawName, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            qCWarning(lcTessary).noquote()
                << "Skipped unreadable entry: " + entryPath + " (" + errnoText(errno) + ")";
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            if (::fstatat(fd, rawName, &info, 0) != 0) {
                continue;  // dangling
            }
            if (S_ISDIR(info.st_mode)) {
                qCDebug(lcTessary).noquote() << "Ignored linked directory during scan: " + entryPath;
                continue;
            }
        }
        if (S_ISREG(info.st_mode)) {
            record.files.append(fileRecord(entryPath, name, info));
        } else if (S_ISDIR(info.st_mode)) {
            if (skipped.contains(name)) {
                qCDebug(lcTessary).noquote() << "Ignored directory during scan: " + entryPath;
                continue;
            }
            try {
                record.subdirectories.append(scanFolder(entryPath, skipped));
            } catch (const framework::IoError& error) {
                qCWarning(lcTessary).noquote()
                    << "Skipped unreadable entry: " + entryPath + " (" + error.message() + ")";
            }
        }
    }
    struct stat own {};
    if (::fstat(fd, &own) != 0) {
        throw framework::IoError(errnoText(errno), path);
    }
    record.id = path;
    record.path = path;
    record.name = lastComponent(path);
    record.createdAt = modificationTime(own);
    record.modifiedAt = QDateTime::currentDateTimeUtc();
    record.isSystem = true;
    return record;
}

}  // namespace

WorkspaceTreeScanner::WorkspaceTreeScanner()
    : WorkspaceTreeScanner({QStringLiteral("scenario_runs"), QStringLiteral("panorama")}) {}

WorkspaceTreeScanner::WorkspaceTreeScanner(QSet<QString> skippedDirectoryNames)
    : skipped_(std::move(skippedDirectoryNames)) {}

WorkspaceDirectory WorkspaceTreeScanner::scan(const QString& path) const {
    return scanFolder(path, skipped_);
}

}  // namespace qd::tessary
