#include "tessary/core/vfs/vfs_context.h"

#include "tessary/core/logging.h"
#include "tessary/core/path/path_normalizer.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/vfs/file_system_adapter.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QDir>
#include <QFileInfo>

namespace qd::tessary {

namespace {

const QString kAccessDenied = QStringLiteral("Access denied");

QString lexical(const QString& path) {
    return PathNormalizer::instance().resolveRelativeComponents(PathNormalizer::instance().toUnixStyle(path));
}

// Host join as the file system sees it: an absolute rest replaces the base.
QString joinPath(const QString& base, const QString& rest) {
    const QString unixRest = QString(rest).replace(u'\\', u'/');
    if (unixRest.isEmpty()) {
        return base;
    }
    if (unixRest.startsWith(u'/')) {
        return unixRest;
    }
    return base.endsWith(u'/') ? base + unixRest : base + u'/' + unixRest;
}

std::optional<QString> relativeInside(const QString& path, const QString& root) {
    if (!PathBoundary::isInside(path, root)) {
        return std::nullopt;
    }
    return path == root ? QString() : path.mid(root.endsWith(u'/') ? root.size() : root.size() + 1);
}

std::pair<QString, QString> splitId(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? std::pair{text, QString()} : std::pair{text.left(slash), text.mid(slash + 1)};
}

QString canonicalFolder(const QString& normalised) {
    const QString canonical = PathBoundary::canonicalPath(normalised);
    return canonical.isEmpty() ? normalised : canonical;
}

void makeFolder(const QString& path) {
    if (!makePrivateDirectories(path)) {
        throw framework::IoError(QStringLiteral("Cannot create the folder"), path);
    }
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

VFSContext::VFSContext(QString sessionId, VFSPolicy policy, QString workspaceRoot)
    : sessionId_(std::move(sessionId)),
      policy_(std::move(policy)),
      root_(lexical(QDir(workspaceRoot).absolutePath())) {}

VFSContext::~VFSContext() = default;

void VFSContext::initialize() {
    if (initialized_) {
        qCWarning(lcTessary).noquote() << "VFSContext already initialized: " + sessionId_;
        return;
    }
    if (!QFileInfo(root_).isDir()) {
        makeFolder(root_);
        qCInfo(lcTessary).noquote() << "Created workspace root: " + root_;
    }
    for (const QString& name : ReservedDirectoryNames::all()) {
        const QString folder = root_ + u'/' + name;
        if (!QFileInfo(folder).isDir()) {
            makeFolder(folder);
            qCDebug(lcTessary).noquote() << "Created reserved directory: " + name;
        }
    }
    for (const QString& name : ReservedDirectoryNames::inboxSubdirectories()) {
        const QString folder = root_ + QStringLiteral("/inbox/") + name;
        if (!QFileInfo(folder).isDir()) {
            makeFolder(folder);
            qCDebug(lcTessary).noquote() << "Created inbox sub-directory: " + name;
        }
    }
    root_ = canonicalFolder(root_);
    adapter_ = std::make_unique<DesktopFileSystemAdapter>(policy_);
    initialized_ = true;
    qCInfo(lcTessary).noquote() << "✅ VFSContext initialized: " + sessionId_;
}

FileSystemAdapter& VFSContext::getAdapter() {
    if (!initialized_) {
        initialize();
    }
    return *adapter_;
}

void VFSContext::dispose() {
    externals_.clear();
    skills_.clear();
    adapter_.reset();
    initialized_ = false;
    qCInfo(lcTessary).noquote() << "VFSContext disposed: " + sessionId_;
}

void VFSContext::registerExternalDir(const QString& alias, const QString& hostPath,
                                     const QString& description, const QString& name, bool readOnly) {
    const QString normalised = lexical(QDir(hostPath).absolutePath());
    VfsExternalDirectory dir{alias, name, normalised, readOnly, description, canonicalFolder(normalised)};
    qCInfo(lcTessary).noquote() << "Registered external directory: " + alias + " -> " + hostPath;
    for (VfsExternalDirectory& existing : externals_) {
        if (existing.id == alias) {
            existing = std::move(dir);
            return;
        }
    }
    externals_.append(std::move(dir));
}

void VFSContext::unregisterExternalDir(const QString& alias) {
    externals_.removeIf([&](const VfsExternalDirectory& dir) { return dir.id == alias; });
    qCInfo(lcTessary).noquote() << "Unregistered external directory: " + alias;
}

void VFSContext::registerSkillDir(const QString& skillId, const QString& hostPath,
                                  const QString& description) {
    const QString normalised = lexical(QDir(hostPath).absolutePath());
    SkillDirectory dir{skillId, normalised, description, canonicalFolder(normalised)};
    qCInfo(lcTessary).noquote() << "Registered skill directory: " + skillId + " -> " + hostPath;
    for (SkillDirectory& existing : skills_) {
        if (existing.skillId == skillId) {
            existing = std::move(dir);
            return;
        }
    }
    skills_.append(std::move(dir));
}

QString VFSContext::confineTo(const QString& joined, const QString& root, const QString& virtualPath) const {
    const QString normalised = lexical(joined);
    if (!PathBoundary::isInside(normalised, root)) {
        throw VFSAccessDeniedException(kAccessDenied, virtualPath, normalised);
    }
    // The kernel applies ".." after following links, so the canonical form is taken from the
    // path as joined, not from its lexical form.
    const std::optional<QString> canonical = PathBoundary::resolveLinks(joined);
    if (!canonical || !PathBoundary::isInside(*canonical, root)) {
        throw VFSAccessDeniedException(kAccessDenied, virtualPath, normalised);
    }
    return *canonical;
}

QString VFSContext::resolveExternal(const QString& alias, const QString& rest,
                                    const QString& virtualPath) const {
    for (const VfsExternalDirectory& dir : externals_) {
        if (dir.id == alias) {
            return confineTo(joinPath(dir.canonicalPath, rest), dir.canonicalPath, virtualPath);
        }
    }
    throw VFSInvalidPathException(QStringLiteral("External directory not registered: ") + alias, virtualPath);
}

QString VFSContext::resolve(const QString& virtualPath) {
    if (!initialized_) {
        initialize();
    }
    qCDebug(lcTessary).noquote() << "Resolving virtual path: " + virtualPath;
    if (virtualPath.contains(QChar(0))) {
        throw VFSAccessDeniedException(kAccessDenied, virtualPath);
    }
    const qsizetype schemeEnd = virtualPath.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0) {
        if (QDir::isAbsolutePath(virtualPath)) {
            const QString normalised = lexical(virtualPath);
            const std::optional<QString> canonical = PathBoundary::resolveLinks(virtualPath);
            if (!canonical || !isAllowedHostPath(normalised) || !isAllowedHostPath(*canonical)) {
                throw VFSAccessDeniedException(kAccessDenied, virtualPath, normalised);
            }
            return *canonical;
        }
        return confineTo(joinPath(root_, virtualPath), root_, virtualPath);
    }
    const QString scheme = virtualPath.left(schemeEnd);
    const QString rest = virtualPath.mid(schemeEnd + 3);
    if (scheme == u"workspace") {
        return confineTo(joinPath(root_, rest), root_, virtualPath);
    }
    if (scheme == u"external") {
        const auto [alias, inner] = splitId(rest);
        return resolveExternal(alias, inner, virtualPath);
    }
    if (scheme == u"temp") {
        const QString tempRoot = root_ + QStringLiteral("/cache/temp");
        const QString canonicalTemp = canonicalFolder(tempRoot);
        if (!PathBoundary::isInside(canonicalTemp, root_)) {
            throw VFSAccessDeniedException(kAccessDenied, virtualPath, tempRoot);
        }
        return confineTo(joinPath(canonicalTemp, rest), canonicalTemp, virtualPath);
    }
    if (scheme == u"skill") {
        const auto [id, inner] = splitId(rest);
        for (const SkillDirectory& dir : skills_) {
            if (dir.skillId == id) {
                return confineTo(joinPath(dir.canonicalPath, inner), dir.canonicalPath, virtualPath);
            }
        }
        throw VFSInvalidPathException(QStringLiteral("Skill directory not registered: ") + id, virtualPath);
    }
    for (const VfsExternalDirectory& dir : externals_) {
        if (dir.id == scheme) {
            return resolveExternal(scheme, rest, virtualPath);
        }
    }
    throw VFSInvalidPathException(QStringLiteral("Unknown path scheme: ") + virtualPath, virtualPath);
}

std::optional<QString> VFSContext::toVirtualPath(const QString& hostPath) const {
    const QString path = lexical(hostPath);
    if (auto rel = relativeInside(path, root_)) {
        return QStringLiteral("workspace://") + *rel;
    }
    for (const VfsExternalDirectory& dir : externals_) {
        for (const QString& base : {dir.canonicalPath, dir.physicalPath}) {
            if (auto rel = relativeInside(path, base)) {
                return QStringLiteral("external://%1/").arg(dir.id) + *rel;
            }
        }
    }
    for (const SkillDirectory& dir : skills_) {
        for (const QString& base : {dir.canonicalPath, dir.physicalPath}) {
            if (auto rel = relativeInside(path, base)) {
                return QStringLiteral("skill://%1/").arg(dir.skillId) + *rel;
            }
        }
    }
    return std::nullopt;
}

bool VFSContext::writtenReadOnly(const QString& virtualPath) const {
    const auto externalReadOnly = [&](const QString& alias) {
        for (const VfsExternalDirectory& dir : externals_) {
            if (dir.id == alias) {
                return dir.readOnly;
            }
        }
        return true;
    };
    if (virtualPath.startsWith(QStringLiteral("workspace://"))) {
        const QString rest = lexical(virtualPath.mid(12));
        if (ReservedDirectoryNames::isArchivedPath(rest)) {
            return true;
        }
        return ReservedDirectoryNames::isInboxPath(rest) && !policy_.inboxWritable;
    }
    if (virtualPath.startsWith(QStringLiteral("external://"))) {
        return externalReadOnly(splitId(virtualPath.mid(11)).first);
    }
    const qsizetype schemeEnd = virtualPath.indexOf(QStringLiteral("://"));
    if (schemeEnd >= 0) {
        const QString alias = virtualPath.left(schemeEnd);
        for (const VfsExternalDirectory& dir : externals_) {
            if (dir.id == alias) {
                return dir.readOnly;
            }
        }
        return false;
    }
    if (QDir::isAbsolutePath(virtualPath)) {
        const std::optional<QString> asVirtual = toVirtualPath(virtualPath);
        return asVirtual && writtenReadOnly(*asVirtual);
    }
    return writtenReadOnly(QStringLiteral("workspace://") + virtualPath);
}

bool VFSContext::isReadOnly(const QString& virtualPath) {
    if (writtenReadOnly(virtualPath)) {
        return true;
    }
    try {
        const std::optional<QString> target = toVirtualPath(resolve(virtualPath));
        return target && writtenReadOnly(*target);
    } catch (const VFSException&) {
        return false;
    }
}

bool VFSContext::isAllowedHostPath(const QString& path) const {
    if (PathBoundary::isInside(path, root_)) {
        return true;
    }
    for (const VfsExternalDirectory& dir : externals_) {
        if (PathBoundary::isInside(path, dir.canonicalPath)) {
            return true;
        }
    }
    return false;
}

PathBoundary VFSContext::boundary() const {
    QStringList roots{root_};
    for (const VfsExternalDirectory& dir : externals_) {
        roots.append(dir.canonicalPath);
    }
    for (const SkillDirectory& dir : skills_) {
        roots.append(dir.canonicalPath);
    }
    return PathBoundary(roots);
}

QString VFSContext::toString() const {
    return QStringLiteral("VFSContext(%1, workspace: %2)").arg(sessionId_, root_);
}

}  // namespace qd::tessary
