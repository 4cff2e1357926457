#include "tessary/core/path/path_resolver.h"

#include "tessary/core/logging.h"
#include "tessary/core/path/path_normalizer.h"

#include <QDir>

namespace qd::tessary {

using framework::Json;

namespace {

// ISO-8601 with milliseconds; UTC times end in "Z".
QString isoText(const QDateTime& time) {
    if (time.offsetFromUtc() == 0 && time.timeSpec() != Qt::LocalTime) {
        return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
    }
    return time.toString(Qt::ISODateWithMs);
}

}  // namespace

Json ResolverExternalDirectory::toJson() const {
    return Json{{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"physicalPath", physicalPath.toStdString()},
                {"registeredAt", isoText(registeredAt).toStdString()},
                {"isPersistent", isPersistent}};
}

QString toString(PathType) {
    return QStringLiteral("PathType.workspace");
}

Json ResolvedPath::toJson() const {
    return Json{{"virtualPath", virtualPath.toStdString()},
                {"physicalPath", physicalPath.toStdString()},
                {"originalPath", originalPath.toStdString()},
                {"isSandboxed", isSandboxed},
                {"requiredPermission", "none"},
                {"exists", exists},
                {"type", "workspace"},
                {"metadata", metadata}};
}

QString ResolvedPath::toString() const {
    return QStringLiteral("ResolvedPath(virtual: %1, physical: %2, type: %3)")
        .arg(virtualPath, physicalPath, qd::tessary::toString(type));
}

PathResolver& PathResolver::instance() {
    static PathResolver resolver;
    return resolver;
}

void PathResolver::setWorkspaceRoot(const QString& root) {
    workspaceRoot_ = PathNormalizer::instance().normalize(root);
    qCInfo(lcTessary).noquote() << "Workspace root set to: " + *workspaceRoot_;
}

void PathResolver::setCurrentDirectory(const QString& directory) {
    const PathNormalizer& normalizer = PathNormalizer::instance();
    if (QDir::isAbsolutePath(directory) || !workspaceRoot_) {
        currentDirectory_ = normalizer.normalize(directory);
    } else {
        currentDirectory_ = normalizer.join(*workspaceRoot_, directory);
    }
    qCDebug(lcTessary).noquote() << "Current directory set to: " + *currentDirectory_;
}

void PathResolver::setCurrentAccount(const std::optional<QString>& accountId) {
    qCInfo(lcTessary).noquote() << "PathResolver: current account set to " +
                                       accountId.value_or(QStringLiteral("null"));
}

void PathResolver::registerExternalDirectory(const QString& id, const QString& name,
                                             const QString& physicalPath, const QDateTime& registeredAt,
                                             bool isPersistent) {
    registerExternalDirectory(ResolverExternalDirectory{id, name, physicalPath, registeredAt, isPersistent});
}

void PathResolver::registerExternalDirectory(ResolverExternalDirectory directory) {
    qCInfo(lcTessary).noquote() << "Registered external directory: " + directory.id + " -> " +
                                       directory.physicalPath;
    const QString id = directory.id;
    externals_.insert_or_assign(id, std::move(directory));
}

void PathResolver::registerSchemeResolver(SchemeResolver resolver) {
    schemeResolvers_.insert_or_assign(QStringLiteral("kivo://"), std::move(resolver));
    qCInfo(lcTessary) << "PathResolver: custom scheme registered → kivo://";
}

const PathResolver::SchemeResolver* PathResolver::schemeResolverFor(const QString& path) const {
    for (const auto& [prefix, resolver] : schemeResolvers_) {
        if (path.startsWith(prefix)) {
            return &resolver;
        }
    }
    return nullptr;
}

void PathResolver::reset() {
    workspaceRoot_.reset();
    currentDirectory_.reset();
    externals_.clear();
    schemeResolvers_.clear();
}

}  // namespace qd::tessary
