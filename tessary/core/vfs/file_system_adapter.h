#pragma once

#include "tessary/core/vfs/vfs_policy.h"

#include <QString>

#include <optional>

namespace qd::tessary {

// What `stat` reports: the last path component and the size the host gives.
struct FileSystemEntry {
    QString name;
    qint64 size = 0;

    static FileSystemEntry fromFileSystemEntity(const QString& path);
};

// File access of a virtual file system, on host paths the context has already resolved. Failures
// are framework::IoError.
class FileSystemAdapter {
public:
    virtual ~FileSystemAdapter() = default;

    // The whole file as UTF-8; "File not found" when nothing is there.
    virtual QString readFileAsString(const QString& path) = 0;
    // Creates missing parent folders (owner-only), then replaces the file's content.
    virtual void writeFileAsString(const QString& path, const QString& content) = 0;
    // Anything at the path, a dangling link too.
    virtual bool exists(const QString& path) = 0;
    virtual std::optional<FileSystemEntry> stat(const QString& path) = 0;
};

// The host's file system under a policy: writes of a blocked extension or larger than the size
// limit are refused before anything is touched, reads stop at the limit, and a write replaces the
// file atomically (a link at the path is replaced, never written through).
class DesktopFileSystemAdapter : public FileSystemAdapter {
public:
    explicit DesktopFileSystemAdapter(VFSPolicy policy);

    QString readFileAsString(const QString& path) override;
    void writeFileAsString(const QString& path, const QString& content) override;
    bool exists(const QString& path) override;
    std::optional<FileSystemEntry> stat(const QString& path) override;

private:
    VFSPolicy policy_;
};

}  // namespace qd::tessary
