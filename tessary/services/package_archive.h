#pragma once

#include "framework/core/errors.h"

#include <QByteArray>
#include <QString>

namespace qd::tessary {

// Why a package archive was refused. Each installer words the two path refusals its own way.
enum class ArchiveRefusal { absolutePath, traversal, link, device, limit, undecodable, io };

class PackageArchiveError : public framework::Error {
public:
    PackageArchiveError(ArchiveRefusal kind, QString entryName, const QString& message);

    ArchiveRefusal kind() const { return kind_; }
    // The entry concerned; empty for faults of the whole archive.
    const QString& entryName() const { return entryName_; }

private:
    ArchiveRefusal kind_;
    QString entryName_;
};

// Limits of one package archive. A download stops at the same archive size.
struct PackageArchiveLimits {
    static constexpr qint64 kMaxArchiveBytes = 104857600;

    qint64 maxArchiveBytes = kMaxArchiveBytes;
    qint64 maxEntries = 20000;
    qint64 maxUncompressedTotal = qint64(1024) * 1024 * 1024;
    qint64 maxCompressionRatio = 250;
};

// Where an entry of a package archive lands below `root`, by the host's path rules: a name that is
// empty or absolute (as written or normalised) is refused as absolutePath; a normalised name that
// leaves `root` or resolves to `root` itself ("..", "a/../..", "./") as traversal.
QString safeArchiveEntryPath(const QString& root, const QString& entryName);

// Decodes a package archive (at most maxArchiveBytes, read incrementally) and writes its entries
// below `root`, an existing folder the caller created for it. Every entry is checked before the
// first byte is written: names by safeArchiveEntryPath, no symbolic-link, device, pipe or socket
// entries, entry count, declared inflated total and ratio within the limits. A refused archive
// writes nothing; a failure while writing removes what was written (the caller removes `root`).
// Later entries of one name replace earlier ones. Raises PackageArchiveError.
void extractPackageArchive(const QString& zipPath, const QString& root,
                           const PackageArchiveLimits& limits = PackageArchiveLimits{});

// The folder a package installs from: the only entry of `extractDir` when that is a folder (not a
// link), else `extractDir` itself.
QString packageRootOf(const QString& extractDir);

// The archive bytes, read incrementally up to `maxBytes` (PackageArchiveError limit past it, io
// when unreadable).
QByteArray readArchiveFile(const QString& path, qint64 maxBytes);

}  // namespace qd::tessary
