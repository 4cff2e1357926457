#pragma once

#include <QString>

namespace qd::tessary {

class VFSContext;

// Rewrites host paths under the roots of a virtual file system into their virtual form, nested roots
// before the roots that hold them ("/w/inbox/a.md" → "workspace://inbox/a.md").
namespace vfs_path_rewriter {

QString toVirtual(const QString& text, const VFSContext& vfs);
// Whether the text holds something that looks like a home-folder or drive path.
bool containsPhysicalPaths(const QString& text);

}  // namespace vfs_path_rewriter

}  // namespace qd::tessary
