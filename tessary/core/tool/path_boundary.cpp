#include "tessary/core/tool/path_boundary.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace qd::tessary {

namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int kMaxLinks = 40;

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

std::optional<QByteArray> realPath(const QByteArray& path) {
    std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.constData(), nullptr));
    if (!resolved) {
        return std::nullopt;
    }
    return QByteArray(resolved.get());
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray& base, const QByteArray& part) {
    return base.endsWith('/') ? base + part : base + '/' + part;
}

void pushFront(std::deque<QByteArray>& queue, const QByteArray& path) {
    const QList<QByteArray> parts = path.split('/');
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (!it->isEmpty()) {
            queue.push_front(*it);
        }
    }
}

// Component by component, as the kernel walks a path: links replaced by their targets (relative
// ones against the folder holding the link), ".." taken from the resolved folder.
std::optional<QByteArray> walk(const QByteArray& path) {
    std::deque<QByteArray> queue;
    pushFront(queue, path);
    QByteArray current("/");
    int followed = 0;
    while (!queue.empty()) {
        const QByteArray part = queue.front();
        queue.pop_front();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            current = parentOf(current);
            continue;
        }
        const QByteArray next = joined(current, part);
        struct stat info {};
        if (::lstat(next.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            current = next;
            continue;
        }
        if (++followed > kMaxLinks) {
            return std::nullopt;
        }
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 256), '\0');
        const ssize_t length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            current = next;
            continue;
        }
        target.truncate(length);
        if (target.startsWith('/')) {
            current = "/";
        }
        pushFront(queue, target);
    }
    return current;
}

// Without "." or ".." parts, the first missing component ends what can exist: resolve the deepest
// existing folder and keep the rest as written. None when that shortcut does not apply.
std::optional<QByteArray> resolveWithMissingTail(const QByteArray& path) {
    for (const QByteArray& part : path.split('/')) {
        if (part == "." || part == "..") {
            return std::nullopt;
        }
    }
    QByteArray prefix = path;
    while (prefix.size() > 1) {
        const QByteArray parent = parentOf(prefix);
        if (std::optional<QByteArray> resolved = realPath(parent)) {
            struct stat info {};
            if (::lstat(prefix.constData(), &info) == 0) {
                // Present but unresolvable (a dangling link, a file used as a folder): walk it.
                return std::nullopt;
            }
            return joined(*resolved, path.mid(parent.size() == 1 ? 1 : parent.size() + 1));
        }
        prefix = parent;
    }
    return std::nullopt;
}

}  // namespace

PathBoundary::PathBoundary(const QStringList& roots) {
    for (const QString& root : roots) {
        if (!root.isEmpty()) {
            const QString canonical = canonicalPath(QDir(root).absolutePath());
            if (!canonical.isEmpty()) {
                roots_.append(canonical);
            }
        }
    }
}

std::optional<QString> PathBoundary::resolveLinks(const QString& absolutePath) {
    if (absolutePath.contains(QChar(0))) {
        return std::nullopt;
    }
    QByteArray native = QFile::encodeName(QDir::fromNativeSeparators(absolutePath));
    if (!native.startsWith('/')) {
        native.prepend('/');
    }
    if (std::optional<QByteArray> resolved = realPath(native)) {
        return QFile::decodeName(*resolved);
    }
    if (errno == ENOENT) {
        if (std::optional<QByteArray> resolved = resolveWithMissingTail(native)) {
            return QFile::decodeName(*resolved);
        }
    }
    if (std::optional<QByteArray> walked = walk(native)) {
        return QFile::decodeName(*walked);
    }
    return std::nullopt;
}

QString PathBoundary::canonicalPath(const QString& absolutePath) {
    return resolveLinks(absolutePath).value_or(QString());
}

bool PathBoundary::isInside(const QString& canonicalPath, const QString& canonicalRoot) {
    if (canonicalPath.isEmpty() || canonicalRoot.isEmpty()) {
        return false;
    }
    if (canonicalPath == canonicalRoot) {
        return true;
    }
    if (!canonicalPath.startsWith(canonicalRoot)) {
        return false;
    }
    return canonicalRoot.endsWith(u'/') || canonicalPath.at(canonicalRoot.size()) == u'/';
}

bool PathBoundary::contains(const QString& canonical) const {
    for (const QString& root : roots_) {
        if (isInside(canonical, root)) {
            return true;
        }
    }
    return false;
}

QString PathBoundary::confine(const QString& path, const QString& base) const {
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir(base).absoluteFilePath(path);
    const QString canonical = canonicalPath(absolute);
    if (!contains(canonical)) {
        throw PathEscapeError(QStringLiteral("Access denied: %1 lies outside the workspace").arg(path), path);
    }
    return canonical;
}

}  // namespace qd::tessary
