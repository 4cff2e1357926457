#include "tessary/core/tool/vfs_context.h"

#include <QDir>

namespace qd::tessary {

namespace {

QString joinPath(const QString& root, const QString& rest) {
    return rest.isEmpty() ? root : QDir(root).filePath(rest);
}

std::optional<QString> relativeInside(const QString& path, const QString& root) {
    if (!PathBoundary::isInside(path, root)) {
        return std::nullopt;
    }
    return path == root ? QString() : path.mid(root.endsWith(u'/') ? root.size() : root.size() + 1);
}

}  // namespace

VFSException::VFSException(const QString& message, const QString& virtualPath,
                           std::optional<QString> physicalPath)
    : Error(message), virtualPath_(virtualPath), physicalPath_(std::move(physicalPath)) {}

QString VFSException::text() const {
    QString text = QStringLiteral("VFSException: %1 (virtual: %2)").arg(message(), virtualPath_);
    if (physicalPath_) {
        text += QStringLiteral(" (physical: %1)").arg(*physicalPath_);
    }
    return text;
}

VFSContext::VFSContext(QString id, QString workspaceRoot, VFSPolicy policy)
    : id_(std::move(id)), root_(QDir::cleanPath(QDir(workspaceRoot).absolutePath())), policy_(policy) {}

void VFSContext::initialize() {
    if (!QDir().mkpath(root_)) {
        throw framework::IoError(QStringLiteral("Cannot create the workspace folder"), root_);
    }
    root_ = PathBoundary::canonicalPath(root_);
    initialized_ = true;
}

const QStringList& VFSContext::virtualPrefixes() {
    static const QStringList prefixes{QStringLiteral("workspace://"), QStringLiteral("external://"),
                                      QStringLiteral("temp://"), QStringLiteral("skill://")};
    return prefixes;
}

bool VFSContext::isVirtualPath(const QString& path) {
    for (const QString& prefix : virtualPrefixes()) {
        if (path.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

void VFSContext::registerExternalDir(const QString& id, const QString& hostPath, const QString& description,
                                     const QString& name, bool readOnly) {
    ExternalDirectory dir{id, PathBoundary::canonicalPath(QDir(hostPath).absolutePath()), description, name,
                          readOnly};
    for (ExternalDirectory& existing : externals_) {
        if (existing.id == id) {
            existing = dir;
            return;
        }
    }
    externals_.append(dir);
}

void VFSContext::unregisterExternalDir(const QString& id) {
    externals_.removeIf([&](const ExternalDirectory& dir) { return dir.id == id; });
}

void VFSContext::registerSkillDir(const QString& skillId, const QString& hostPath,
                                  const QString& description) {
    SkillDirectory dir{skillId, PathBoundary::canonicalPath(QDir(hostPath).absolutePath()), description};
    for (SkillDirectory& existing : skills_) {
        if (existing.id == skillId) {
            existing = dir;
            return;
        }
    }
    skills_.append(dir);
}

QString VFSContext::confineTo(const QString& joined, const QString& root, const QString& virtualPath) const {
    const QString canonical = PathBoundary::canonicalPath(joined);
    if (!PathBoundary::isInside(canonical, root)) {
        throw VFSException(QStringLiteral("Access denied"), virtualPath, joined);
    }
    return canonical;
}

QString VFSContext::resolve(const QString& virtualPath) const {
    const int schemeEnd = virtualPath.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0) {
        if (QDir::isAbsolutePath(virtualPath)) {
            const QString canonical = PathBoundary::canonicalPath(virtualPath);
            if (!boundary().contains(canonical)) {
                throw VFSException(QStringLiteral("Access denied"), virtualPath, virtualPath);
            }
            return canonical;
        }
        return confineTo(joinPath(root_, virtualPath), root_, virtualPath);
    }
    const QString scheme = virtualPath.left(schemeEnd);
    const QString rest = virtualPath.mid(schemeEnd + 3);
    if (scheme == u"workspace") {
        return confineTo(joinPath(root_, rest), root_, virtualPath);
    }
    if (scheme == u"temp") {
        const QString tempRoot = QDir(root_).filePath(QStringLiteral("cache/temp"));
        return confineTo(joinPath(tempRoot, rest), root_, virtualPath);
    }
    const auto splitId = [&](const QString& text) {
        const int slash = text.indexOf(u'/');
        return slash < 0 ? std::pair{text, QString()} : std::pair{text.left(slash), text.mid(slash + 1)};
    };
    if (scheme == u"external") {
        const auto [id, inner] = splitId(rest);
        for (const ExternalDirectory& dir : externals_) {
            if (dir.id == id) {
                return confineTo(joinPath(dir.hostPath, inner), dir.hostPath, virtualPath);
            }
        }
        throw VFSException(QStringLiteral("External directory not registered: ") + id, virtualPath);
    }
    if (scheme == u"skill") {
        const auto [id, inner] = splitId(rest);
        for (const SkillDirectory& dir : skills_) {
            if (dir.id == id) {
                return confineTo(joinPath(dir.hostPath, inner), dir.hostPath, virtualPath);
            }
        }
        throw VFSException(QStringLiteral("Skill directory not registered: ") + id, virtualPath);
    }
    for (const ExternalDirectory& dir : externals_) {
        if (dir.id == scheme) {
            return confineTo(joinPath(dir.hostPath, rest), dir.hostPath, virtualPath);
        }
    }
    throw VFSException(QStringLiteral("Unknown path scheme: ") + virtualPath, virtualPath);
}

std::optional<QString> VFSContext::toVirtualPath(const QString& hostPath) const {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(hostPath));
    if (auto rel = relativeInside(path, root_)) {
        return QStringLiteral("workspace://") + *rel;
    }
    for (const ExternalDirectory& dir : externals_) {
        if (auto rel = relativeInside(path, dir.hostPath)) {
            return QStringLiteral("external://%1/").arg(dir.id) + *rel;
        }
    }
    for (const SkillDirectory& dir : skills_) {
        if (auto rel = relativeInside(path, dir.hostPath)) {
            return QStringLiteral("skill://%1/").arg(dir.id) + *rel;
        }
    }
    return std::nullopt;
}

bool VFSContext::isReadOnly(const QString& virtualPath) const {
    if (virtualPath.startsWith(QStringLiteral("workspace://"))) {
        const QString rest = virtualPath.mid(12);
        const auto under = [&](const QString& folder) {
            return rest == folder || rest.startsWith(folder + u'/');
        };
        return under(QStringLiteral("archived")) ||
               (!policy_.allowInboxWrite && under(QStringLiteral("inbox")));
    }
    if (virtualPath.startsWith(QStringLiteral("external://"))) {
        const QString rest = virtualPath.mid(11);
        const QString id = rest.section(u'/', 0, 0);
        for (const ExternalDirectory& dir : externals_) {
            if (dir.id == id) {
                return dir.readOnly;
            }
        }
        return true;
    }
    return false;
}

bool VFSContext::isReadOnlyTarget(const QString& virtualPath) const {
    if (isReadOnly(virtualPath)) {
        return true;
    }
    try {
        const std::optional<QString> target = toVirtualPath(resolve(virtualPath));
        return target && isReadOnly(*target);
    } catch (const VFSException&) {
        return false;
    }
}

PathBoundary VFSContext::boundary() const {
    QStringList roots{root_};
    for (const ExternalDirectory& dir : externals_) {
        roots.append(dir.hostPath);
    }
    for (const SkillDirectory& dir : skills_) {
        roots.append(dir.hostPath);
    }
    return PathBoundary(roots);
}

}  // namespace qd::tessary
