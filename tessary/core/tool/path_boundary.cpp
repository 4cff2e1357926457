#include "tessary/core/tool/path_boundary.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

PathBoundary::PathBoundary(const QStringList& roots) {
    for (const QString& root : roots) {
        if (!root.isEmpty()) {
            roots_.append(canonicalPath(QDir(root).absolutePath()));
        }
    }
}

QString PathBoundary::canonicalPath(const QString& absolutePath) {
    const QStringList parts = QDir::fromNativeSeparators(absolutePath).split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    int followed = 0;
    for (const QString& part : parts) {
        if (part == u".") {
            continue;
        }
        if (part == u"..") {
            current = QFileInfo(current).path();
            continue;
        }
        QString next = current.endsWith(u'/') ? current + part : current + u'/' + part;
        QFileInfo info(next);
        if (info.isSymLink() || info.exists()) {
            const QString resolved = info.canonicalFilePath();
            // A dangling link resolves to nothing: keep its target's spelling so it is still checked.
            if (!resolved.isEmpty()) {
                next = resolved;
            } else if (info.isSymLink() && ++followed < 40) {
                const QString target = info.symLinkTarget();
                next = target.isEmpty() ? next : canonicalPath(target);
            }
        }
        current = next;
    }
    return current;
}

bool PathBoundary::isInside(const QString& canonicalPath, const QString& canonicalRoot) {
    if (canonicalPath == canonicalRoot) {
        return true;
    }
    const QString prefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    return canonicalPath.startsWith(prefix);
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
