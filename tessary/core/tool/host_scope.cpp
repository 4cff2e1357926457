#include "tessary/core/tool/host_scope.h"

#include "tessary/core/tool/tool_context.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QDir>

namespace qd::tessary {

QString HostScope::base() const {
    if (workingDirectory && !workingDirectory->isEmpty()) {
        return QDir(*workingDirectory).absolutePath();
    }
    return QDir::currentPath();
}

PathBoundary HostScope::boundary() const {
    return PathBoundary(QStringList{base()} + extraRoots);
}

QString HostScope::confine(const QString& path) const {
    return boundary().confine(path, base());
}

namespace tool_paths {

QString resolve(const QString& path, const ToolContext& context, const HostScope& scope) {
    if (context.hasVFS()) {
        return context.vfsContext->resolve(path);
    }
    return scope.confine(path);
}

PathBoundary boundary(const ToolContext& context, const HostScope& scope) {
    return context.hasVFS() ? context.vfsContext->boundary() : scope.boundary();
}

QString searchRoot(const std::optional<QString>& path, const ToolContext& context, const HostScope& scope) {
    if (context.hasVFS()) {
        return context.vfsContext->resolve(path.value_or(QStringLiteral("workspace://")));
    }
    return scope.confine(path.value_or(scope.base()));
}

QStringList searchRootOrNothing(const std::optional<QString>& path, const ToolContext& context,
                                const HostScope& scope) {
    try {
        return {searchRoot(path, context, scope)};
    } catch (const std::exception&) {
        return {};
    }
}

QString stripBase(const QString& path, const QString& base) {
    if (!path.startsWith(base)) {
        return path;
    }
    QString rest = path.mid(base.size());
    if (rest.startsWith(u'/') || rest.startsWith(u'\\')) {
        rest.remove(0, 1);
    }
    return rest;
}

QString lastSegment(const QString& path) {
    return path.section(u'/', -1);
}

bool containsVirtualScheme(const QString& text) {
    return text.contains(QStringLiteral("://"));
}

QString virtualPathWithoutVfsMessage(const QString& path) {
    return QStringLiteral(
               "Virtual path requires VFS context: %1\nPlease initialize VFS before using workspace:// "
               "paths.")
        .arg(path);
}

}  // namespace tool_paths

}  // namespace qd::tessary
