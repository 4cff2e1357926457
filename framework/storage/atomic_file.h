#pragma once

#include <QByteArray>
#include <QString>

namespace qd::framework {

struct AtomicWriteOptions {
    // Create missing parent folders (with the usual permissions) before writing. Off by default, so
    // that a mistyped or vanished folder is reported instead of silently recreated.
    bool createParentFolders = false;
};

// Replaces the file at `path` with `data` so that readers and a crash see either the old content or
// the new, never a mix: the data goes to a new, uniquely named file in the same folder, is flushed to
// disk, renamed over the target, and the folder is flushed too.
//
// An existing target keeps its permission bits; a new one gets the usual ones (0666 less umask). A
// symbolic link at `path` is replaced by a regular file, not followed.
//
// On any failure the temporary file is removed, the old file is left as it was, and IoError names the
// path and the operating system's reason. One failure comes after the replacement: when the folder
// cannot be flushed, the new content is in place but might not survive a crash; that is reported too.
void writeFileAtomically(const QString& path, const QByteArray& data, AtomicWriteOptions options = {});

// The whole content of the file at `path`; IoError with the path and the reason when it cannot be read.
QByteArray readFile(const QString& path);

}  // namespace qd::framework
