#include "tessary/services/package_archive.h"

#include "tessary/core/office/office_file_exception.h"
#include "tessary/core/office/office_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qd::tessary {

PackageArchiveError::PackageArchiveError(ArchiveRefusal kind, QString entryName, const QString& message)
    : Error(message), kind_(kind), entryName_(std::move(entryName)) {}

namespace {

bool isAbsoluteName(const QString& name) {
    return name.startsWith(u'/') || QDir::isAbsolutePath(name);
}

// The mode of an entry made on a Unix host says what it is; other hosts know files and folders.
void checkEntryKind(const OfficeArchive::Entry& entry) {
    const quint32 type = entry.unixMode & S_IFMT;
    if (type == 0 || type == S_IFREG || type == S_IFDIR) {
        return;
    }
    if (type == S_IFLNK) {
        throw PackageArchiveError(ArchiveRefusal::link, entry.name,
                                  QStringLiteral("ZIP contains a symbolic link: ") + entry.name);
    }
    throw PackageArchiveError(ArchiveRefusal::device, entry.name,
                              QStringLiteral("ZIP contains a device or special entry: ") + entry.name);
}

bool isDirectoryEntry(const OfficeArchive::Entry& entry) {
    return entry.isDirectory || (entry.unixMode & S_IFMT) == S_IFDIR;
}

void writeEntry(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        throw PackageArchiveError(ArchiveRefusal::io, path, QStringLiteral("Cannot write ") + path);
    }
}

}  // namespace

QString safeArchiveEntryPath(const QString& root, const QString& entryName) {
    const QString normalised = QDir::cleanPath(entryName);
    if (entryName.isEmpty() || isAbsoluteName(entryName) || isAbsoluteName(normalised)) {
        throw PackageArchiveError(ArchiveRefusal::absolutePath, entryName,
                                  QStringLiteral("ZIP contains an absolute path"));
    }
    const QString base = QDir::cleanPath(root);
    const QString out = QDir::cleanPath(base + u'/' + normalised);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!out.startsWith(prefix) || out.size() == prefix.size()) {
        throw PackageArchiveError(ArchiveRefusal::traversal, entryName,
                                  QStringLiteral("ZIP contains a path traversal entry"));
    }
    return out;
}

QByteArray readArchiveFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PackageArchiveError(ArchiveRefusal::io, {}, QStringLiteral("Cannot read ") + path);
    }
    const qint64 announced = file.size();
    if (announced > maxBytes) {
        throw PackageArchiveError(ArchiveRefusal::limit, {},
                                  QStringLiteral("Archive is larger than %1 bytes, the limit").arg(maxBytes));
    }
    QByteArray bytes;
    bytes.reserve(announced);
    constexpr qint64 kPiece = 1024 * 1024;
    while (true) {
        const QByteArray piece = file.read(std::min(kPiece, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty()) {
            break;
        }
        bytes += piece;
        if (bytes.size() > maxBytes) {
            throw PackageArchiveError(
                ArchiveRefusal::limit, {},
                QStringLiteral("Archive is larger than %1 bytes, the limit").arg(maxBytes));
        }
    }
    if (file.error() != QFileDevice::NoError) {
        throw PackageArchiveError(ArchiveRefusal::io, {}, QStringLiteral("Cannot read ") + path);
    }
    return bytes;
}

void extractPackageArchive(const QString& zipPath, const QString& root, const PackageArchiveLimits& limits) {
    std::unique_ptr<OfficeArchive> archive;
    try {
        archive = std::make_unique<OfficeArchive>(
            readArchiveFile(zipPath, limits.maxArchiveBytes),
            ArchiveLimits{limits.maxEntries, limits.maxUncompressedTotal, limits.maxCompressionRatio});
    } catch (const OfficeFileException& error) {
        const bool decodeFault = error.message() == QLatin1String("Failed to extract ZIP archive");
        throw PackageArchiveError(decodeFault ? ArchiveRefusal::undecodable : ArchiveRefusal::limit, {},
                                  decodeFault ? error.toString() : error.message());
    }
    // Every entry is judged before anything is written.
    QList<QString> targets;
    targets.reserve(archive->entries().size());
    for (const OfficeArchive::Entry& entry : archive->entries()) {
        checkEntryKind(entry);
        targets.append(safeArchiveEntryPath(root, entry.name));
    }
    QDir dir;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const OfficeArchive::Entry& entry = archive->entries()[i];
        const QString& target = targets[i];
        if (isDirectoryEntry(entry)) {
            if (!dir.mkpath(target)) {
                throw PackageArchiveError(ArchiveRefusal::io, entry.name,
                                          QStringLiteral("Cannot create ") + target);
            }
            continue;
        }
        if (!dir.mkpath(QFileInfo(target).path())) {
            throw PackageArchiveError(ArchiveRefusal::io, entry.name,
                                      QStringLiteral("Cannot create ") + QFileInfo(target).path());
        }
        QByteArray bytes;
        try {
            bytes = archive->read(entry);
        } catch (const OfficeFileException& error) {
            throw PackageArchiveError(ArchiveRefusal::undecodable, entry.name, error.toString());
        }
        writeEntry(target, bytes);
    }
}

QString packageRootOf(const QString& extractDir) {
    const QFileInfoList entries =
        QDir(extractDir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink()) {
        return entries.first().absoluteFilePath();
    }
    return extractDir;
}

}  // namespace qd::tessary
