#pragma once

#include "tessary/core/tool/path_boundary.h"
#include "tessary/core/vfs/vfs_exceptions.h"
#include "tessary/core/vfs/vfs_policy.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qd::tessary {

class FileSystemAdapter;

// A host folder a session may use under "external://<id>/" (and the shorthand "<id>://").
struct VfsExternalDirectory {
    QString id;
    QString name;
    // As registered, lexically normalised.
    QString physicalPath;
    bool readOnly = false;
    QString description;
    // Links resolved; what confinement compares with.
    QString canonicalPath;
};

struct SkillDirectory {
    QString skillId;
    QString physicalPath;
    QString description;
    QString canonicalPath;
};

// The virtual file system of one session: the workspace root behind "workspace://" (with "temp://"
// at cache/temp inside it), registered external folders behind "external://<id>/" and skill
// folders behind "skill://<id>/". Every resolved path is checked twice: lexically ("." and ".."
// applied) and after the links of its deepest existing part are resolved, by whole components; it
// must stay inside the folder it was resolved against, else "Access denied". Used on the UI thread.
class VFSContext {
public:
    VFSContext(QString sessionId, VFSPolicy policy, QString workspaceRoot);
    ~VFSContext();
    VFSContext(const VFSContext&) = delete;
    VFSContext& operator=(const VFSContext&) = delete;

    const QString& sessionId() const { return sessionId_; }
    // Canonical once initialised.
    const QString& workspaceRoot() const { return root_; }
    const VFSPolicy& policy() const { return policy_; }
    bool isInitialized() const { return initialized_; }

    // Creates the workspace root, the reserved folders and the inbox's sub-folders (each owner-only
    // when new) and the adapter; once only. IoError when a folder cannot be made.
    void initialize();
    // Host path (canonical) of a virtual path, a relative path (below the root) or an absolute one
    // (inside the root or an external folder). Initialises first when needed.
    // VFSInvalidPathException for unknown schemes, aliases and skills; VFSAccessDeniedException
    // for anything that leads outside.
    QString resolve(const QString& virtualPath);
    std::optional<QString> toVirtualPath(const QString& hostPath) const;
    // Judged by the path as written and by where it really leads (links and ".." applied): a link
    // into the inbox is as read-only as the inbox.
    bool isReadOnly(const QString& virtualPath);

    void registerExternalDir(const QString& alias, const QString& hostPath, const QString& description = {},
                             const QString& name = {}, bool readOnly = false);
    void unregisterExternalDir(const QString& alias);
    const QList<VfsExternalDirectory>& getExternalDirs() const { return externals_; }
    void registerSkillDir(const QString& skillId, const QString& hostPath, const QString& description = {});
    const QList<SkillDirectory>& getSkillDirs() const { return skills_; }

    FileSystemAdapter& getAdapter();
    // Forgets the registered folders and the adapter; the next use initialises again.
    void dispose();

    // The workspace, every external and every skill folder.
    PathBoundary boundary() const;
    // "VFSContext(<session>, workspace: <root>)"
    QString toString() const;

private:
    QString confineTo(const QString& joined, const QString& root, const QString& virtualPath) const;
    QString resolveExternal(const QString& alias, const QString& rest, const QString& virtualPath) const;
    bool writtenReadOnly(const QString& virtualPath) const;
    // Inside the workspace root or an external folder (both canonical).
    bool isAllowedHostPath(const QString& path) const;

    QString sessionId_;
    VFSPolicy policy_;
    QString root_;
    bool initialized_ = false;
    std::unique_ptr<FileSystemAdapter> adapter_;
    QList<VfsExternalDirectory> externals_;
    QList<SkillDirectory> skills_;
};

}  // namespace qd::tessary
