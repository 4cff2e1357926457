#pragma once

#include "tessary/core/tool/path_boundary.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct ToolContext;

// Where a tool works without a virtual file system: its working directory (else the process's
// current directory) plus the folders registered beside it. Paths outside them are refused.
struct HostScope {
    std::optional<QString> workingDirectory;
    QStringList extraRoots;

    QString base() const;
    PathBoundary boundary() const;
    // Canonical host path of `path` (relative ones join the base); PathEscapeError outside.
    QString confine(const QString& path) const;
};

namespace tool_paths {

// The canonical host path of a path given to a tool: through the run's virtual file system when it
// has one (VFSException when refused), else inside `scope` (PathEscapeError when outside).
QString resolve(const QString& path, const ToolContext& context, const HostScope& scope);
// The boundary a call may touch: the virtual file system's roots, else the host scope's.
PathBoundary boundary(const ToolContext& context, const HostScope& scope);
// The host folder a search starts from: "path" (default "workspace://") through the run's file system,
// else "path" (default the scope's base) inside the scope.
QString searchRoot(const std::optional<QString>& path, const ToolContext& context, const HostScope& scope);
// searchRoot as the only touched path, none when it cannot be resolved.
QStringList searchRootOrNothing(const std::optional<QString>& path, const ToolContext& context,
                                const HostScope& scope);
// `path` without a leading `base` and one separator after it; other paths whole.
QString stripBase(const QString& path, const QString& base);
// The text after the last "/".
QString lastSegment(const QString& path);
bool containsVirtualScheme(const QString& text);
// "Virtual path requires VFS context: <path>\nPlease initialize VFS before using workspace:// paths."
QString virtualPathWithoutVfsMessage(const QString& path);

}  // namespace tool_paths

}  // namespace qd::tessary
