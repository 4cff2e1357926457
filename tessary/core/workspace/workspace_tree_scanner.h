#pragma once

#include "tessary/core/task/models/workspace_file.h"

#include <QSet>
#include <QString>

namespace qd::tessary {

// Reads a directory on disk into a tree of workspace records: one listing per folder and one status
// read per entry, in listing order, without sorting or depth limit. Folders named in the skip set are
// left out; links to folders are never followed (a link loop cannot trap the scan), a link to a file
// counts as that file, a dangling link is ignored. An unreadable sub-folder becomes an empty record
// and an unreadable entry is skipped, both logged. Runs on any thread.
class WorkspaceTreeScanner {
public:
    WorkspaceTreeScanner();
    explicit WorkspaceTreeScanner(QSet<QString> skippedDirectoryNames);

    // IoError when the folder's own status cannot be read.
    WorkspaceDirectory scan(const QString& path) const;

private:
    QSet<QString> skipped_;
};

}  // namespace qd::tessary
