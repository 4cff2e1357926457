#pragma once

#include <QString>

namespace qd::tessary {

class VFSContext;

// Rewrites host paths in a tool's output into virtual paths of the session, so the model keeps seeing
// virtual paths only: the workspace root first, then each external folder in registration order. A
// root is replaced only where it stands as whole path components ("/w/ws" never touches "/w/ws2/a"
// or "/x/w/ws"); a "/" right after it goes with it. Skill folders stay as they are.
class VFSPathTransformer {
public:
    explicit VFSPathTransformer(const VFSContext& vfsContext) : vfsContext_(vfsContext) {}

    // A home-folder or drive path: "/Users/<name>/", "/home/<name>/", "C:\Users\" or "D:\".
    static bool containsPhysicalPaths(const QString& text);
    QString physicalToVirtual(const QString& text) const;
    // physicalToVirtual when the text holds such a path, else the text unchanged.
    QString sanitize(const QString& text) const;

private:
    const VFSContext& vfsContext_;
};

}  // namespace qd::tessary
