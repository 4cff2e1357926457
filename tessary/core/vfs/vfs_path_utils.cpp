#include "tessary/core/vfs/vfs_path_utils.h"

namespace qd::tessary {

namespace ReservedDirectoryNames {

const QStringList& all() {
    static const QStringList names{
        QStringLiteral("inbox"),   QStringLiteral("workspace"), QStringLiteral("artifacts"),
        QStringLiteral("exports"), QStringLiteral("cache"),     QStringLiteral("archived"),
        QStringLiteral("temp"),    QStringLiteral("outputs"),   QStringLiteral("config")};
    return names;
}

const QStringList& inboxSubdirectories() {
    static const QStringList names{QStringLiteral("records"), QStringLiteral("uploads")};
    return names;
}

namespace {

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/') || path.startsWith(u'/' + folder + u'/');
}

}  // namespace

bool isInboxPath(const QString& relativePath) {
    return isUnder(relativePath, QStringLiteral("inbox"));
}

bool isArchivedPath(const QString& relativePath) {
    return isUnder(relativePath, QStringLiteral("archived"));
}

bool isReadOnlyInputPath(const QString& relativePath) {
    return isInboxPath(relativePath) || isArchivedPath(relativePath);
}

}  // namespace ReservedDirectoryNames

namespace VFSPathUtils {

const QStringList& schemes() {
    static const QStringList prefixes{QStringLiteral("workspace://"), QStringLiteral("external://"),
                                      QStringLiteral("temp://"), QStringLiteral("skill://")};
    return prefixes;
}

bool isVirtualPath(const QString& path) {
    for (const QString& prefix : schemes()) {
        if (path.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

std::optional<QHash<QString, QString>> parseVirtualPath(const QString& path) {
    for (const QString& prefix : schemes()) {
        if (!path.startsWith(prefix)) {
            continue;
        }
        const QString scheme = prefix.left(prefix.size() - 3);
        const QString rest = path.mid(prefix.size());
        if (scheme == u"workspace" || scheme == u"temp") {
            return QHash<QString, QString>{{QStringLiteral("scheme"), scheme},
                                           {QStringLiteral("id"), QString()},
                                           {QStringLiteral("path"), rest}};
        }
        const qsizetype slash = rest.indexOf(u'/');
        return QHash<QString, QString>{{QStringLiteral("scheme"), scheme},
                                       {QStringLiteral("id"), slash < 0 ? rest : rest.left(slash)},
                                       {QStringLiteral("path"), slash < 0 ? QString() : rest.mid(slash + 1)}};
    }
    return std::nullopt;
}

QString getRelativePath(const QString& path) {
    const auto parsed = parseVirtualPath(path);
    return parsed ? parsed->value(QStringLiteral("path")) : QString();
}

QString workspacePath(const QString& relative) {
    return QStringLiteral("workspace://") + (relative.startsWith(u'/') ? relative.mid(1) : relative);
}

}  // namespace VFSPathUtils

}  // namespace qd::tessary
