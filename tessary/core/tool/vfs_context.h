#pragma once

#include "framework/core/errors.h"
#include "tessary/core/tool/path_boundary.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// Failure of the virtual file system; its text form names the virtual and, when known, the host path.
class VFSException : public framework::Error {
public:
    VFSException(const QString& message, const QString& virtualPath,
                 std::optional<QString> physicalPath = std::nullopt);
    const QString& virtualPath() const noexcept { return virtualPath_; }
    const std::optional<QString>& physicalPath() const noexcept { return physicalPath_; }
    // "VFSException: <message> (virtual: <path>)" and " (physical: <path>)" when known.
    QString text() const;

private:
    QString virtualPath_;
    std::optional<QString> physicalPath_;
};

struct ExternalDirectory {
    QString id;
    QString hostPath;
    QString description;
    QString name;
    bool readOnly = false;
};

struct SkillDirectory {
    QString id;
    QString hostPath;
    QString description;
};

struct VFSPolicy {
    bool allowInboxWrite = false;
};

// The virtual file system of one run as the tools see it: the workspace root behind "workspace://"
// (with "temp://" at cache/temp inside it), registered external folders behind "external://<id>/"
// and skill folders behind "skill://<id>/". Every resolved path is canonicalised and must stay
// inside the root it was resolved against.
class VFSContext {
public:
    VFSContext(QString id, QString workspaceRoot, VFSPolicy policy = {});

    const QString& id() const { return id_; }
    bool isInitialized() const { return initialized_; }
    // Creates the workspace folder when missing and fixes its canonical form; IoError on failure.
    void initialize();
    const QString& workspaceRoot() const { return root_; }

    void registerExternalDir(const QString& id, const QString& hostPath, const QString& description = {},
                             const QString& name = {}, bool readOnly = false);
    void unregisterExternalDir(const QString& id);
    const QList<ExternalDirectory>& getExternalDirs() const { return externals_; }
    void registerSkillDir(const QString& skillId, const QString& hostPath, const QString& description = {});
    const QList<SkillDirectory>& getSkillDirs() const { return skills_; }

    // Host path of a virtual path (or of a plain path: relative ones join the workspace root);
    // VFSException when the scheme or id is unknown or the result leaves its root.
    QString resolve(const QString& virtualPath) const;
    std::optional<QString> toVirtualPath(const QString& hostPath) const;
    bool isReadOnly(const QString& virtualPath) const;
    // isReadOnly for the path as written and for where it really leads (".." and links applied).
    bool isReadOnlyTarget(const QString& virtualPath) const;
    // The workspace, every external and every skill folder.
    PathBoundary boundary() const;

    static bool isVirtualPath(const QString& path);
    static const QStringList& virtualPrefixes();

private:
    QString confineTo(const QString& joined, const QString& root, const QString& virtualPath) const;

    QString id_;
    QString root_;
    VFSPolicy policy_;
    bool initialized_ = false;
    QList<ExternalDirectory> externals_;
    QList<SkillDirectory> skills_;
};

}  // namespace qd::tessary
