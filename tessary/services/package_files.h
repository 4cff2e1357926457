#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

// File helpers of the package installers: private temporary names, copies and removals that never
// follow symbolic links, digests read incrementally.

class QIODevice;

namespace qd::tessary::package_files {

// The process's private temporary folder: created once with an unpredictable name and owner-only
// rights below the system temporary folder (made again when it has gone or the system folder moved).
QString privateTempDir();
// A new empty file `<privateTempDir>/<prefix><random><suffix>`, created exclusively; its path.
// framework::IoError when it cannot be made.
QString createTempFile(const QString& prefix, const QString& suffix);
// A new folder `<parent>/<prefix><random>`, created exclusively with owner-only rights; its path.
QString createUniqueDir(const QString& parent, const QString& prefix);

// Copies the regular files and folders of `source` below `destination` (made with its parents);
// links and special files are skipped, never followed. framework::IoError on failure.
void copyTree(const QString& source, const QString& destination);
// Removes a file, a link (not its target) or a folder with its content; false when something
// stayed. A missing path counts as removed.
bool removePath(const QString& path);
bool pathExists(const QString& path);  // links count, dangling ones too

// The hashing itself runs in a module loaded with the first hash ("qd_sha256_of_device" in
// "libqd_file_digest.so"): it reads the device to its end in pieces and puts the digest's bytes.
enum class DigestOutcome { done, readFailed, hashFailed };
using DeviceDigester = DigestOutcome (*)(QIODevice* device, QByteArray* digest);
inline constexpr const char* kFileDigestModule = "libqd_file_digest.so";
inline constexpr const char* kFileDigestEntry = "qd_sha256_of_device";

// Lower-case hexadecimal SHA-256 of a file read in pieces; framework::IoError when unreadable.
QString sha256OfFile(const QString& path);
QCoro::Task<QString> sha256OfFileAsync(QString path);
// Trimmed, lower-cased digests compared; an empty expectation never matches.
bool digestMatches(const QString& actual, const QString& expected);

}  // namespace qd::tessary::package_files
