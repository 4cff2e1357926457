#pragma once

#include <QString>

#include <functional>

namespace qd::tessary {

class PathBoundary;

// Depth-first walk over the regular files under a folder, in the order the file system lists them.
class FileWalker {
public:
    enum class Links {
        // Links are neither followed nor reported; a folder that cannot be listed is an IoError.
        skip,
        // Links to folders and files are followed while their target stays inside `boundary` and the
        // folder was not entered before (so a link back to a parent cannot loop); a folder that cannot
        // be listed is logged and skipped.
        followInside,
    };

    // `visit` gets each file's absolute path; returning false stops the walk. A root that is not an
    // existing folder gives no files.
    static void walk(const QString& root, Links links, const std::function<bool(const QString&)>& visit,
                     const PathBoundary* boundary = nullptr);

    // `path` without the root prefix (root + "/" unless it already ends with a separator), "/" separators.
    static QString relativePath(const QString& path, const QString& root);
};

}  // namespace qd::tessary
