#pragma once

#include <QSet>
#include <QString>

namespace qd::tessary {

// What a session's file system allows; fixed when the context is made.
struct VFSPolicy {
    // When false the workspace inbox is read-only.
    bool inboxWritable = false;
    // Bytes; the adapter refuses to write or read more.
    qint64 maxFileSize = 52428800;
    // With the leading dot (".exe"); the adapter refuses to write such files (case-insensitive).
    QSet<QString> blockedExtensions;
};

}  // namespace qd::tessary
