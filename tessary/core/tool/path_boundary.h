#pragma once

#include "framework/core/errors.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// A path a tool was asked to touch lies outside every folder it may use.
class PathEscapeError : public framework::Error {
public:
    PathEscapeError(const QString& message, const QString& path) : Error(message), path_(path) {}
    const QString& path() const noexcept { return path_; }

private:
    QString path_;
};

// The folders a tool may touch. Every path is made absolute, its existing part resolved through
// symbolic links, and then it must lie inside one of the roots; "..", links pointing outside and
// absolute paths elsewhere are refused.
class PathBoundary {
public:
    PathBoundary() = default;
    explicit PathBoundary(const QStringList& roots);

    // `path` resolved against `base` (when relative) and canonicalised; PathEscapeError when it leaves
    // every root or there are no roots.
    QString confine(const QString& path, const QString& base) const;
    bool contains(const QString& canonicalPath) const;
    const QStringList& roots() const { return roots_; }

    // The absolute form of `path` with every existing component resolved (symbolic links followed,
    // "." and ".." applied in order as the kernel would); components past the first missing one are
    // kept as written, a dangling link is replaced by its target. None when the links loop (more than
    // 40 followed) or the text holds a NUL: such a path names nothing that may be touched.
    static std::optional<QString> resolveLinks(const QString& absolutePath);
    // resolveLinks, or the empty text (inside no root) when it gives none.
    static QString canonicalPath(const QString& absolutePath);
    // By whole components; an empty path or root contains nothing.
    static bool isInside(const QString& canonicalPath, const QString& canonicalRoot);

private:
    QStringList roots_;
};

}  // namespace qd::tessary
