#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/task/models/workspace_file.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::tessary {

class PathResolver;

// Counts of the file-tree store, for its debugging text.
struct FileTreeStatistics {
    qint64 totalFiles = 0;
    qint64 totalDirectories = 0;
    qint64 totalSize = 0;
    qint64 aiGeneratedFiles = 0;

    // {"totalFiles", "totalDirectories", "totalSize", "aiGeneratedFiles"}
    framework::Json toJson() const;
    // "WorkspaceStatistics(totalFiles: …, totalDirectories: …, totalSize: …, aiGeneratedFiles: …)"
    QString toString() const;
    bool operator==(const FileTreeStatistics&) const = default;
};

// Where an agent works on disk and what lies there: the workspace root and current folder (kept in
// step with the path resolver) and the last scan of a folder as a tree of records. The scan runs on
// the thread pool; the tree is replaced whole. UI thread only.
class WorkspaceStore : public QObject {
    Q_OBJECT

public:
    using Tree = std::shared_ptr<const WorkspaceDirectory>;

    // Tells `resolver` (the process's one when none is given) of the folders it is given.
    explicit WorkspaceStore(PathResolver* resolver = nullptr, QObject* parent = nullptr);
    ~WorkspaceStore() override;

    const framework::Observable<std::optional<QString>>& rootDirectory() const { return rootDirectory_; }
    const framework::Observable<std::optional<QString>>& currentDirectory() const {
        return currentDirectory_;
    }
    const framework::Observable<QList<WorkspaceFile>>& outputFiles() const { return outputFiles_; }
    // Null without a successful scan.
    const framework::Observable<Tree>& directoryTree() const { return directoryTree_; }
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<std::optional<QString>>& errorMessage() const { return errorMessage_; }
    const framework::Observable<std::optional<WorkspaceFile>>& selectedFile() const { return selectedFile_; }
    const framework::Observable<std::optional<WorkspaceDirectory>>& selectedDirectory() const {
        return selectedDirectory_;
    }

    // The own files / sub-folders of the tree's record whose path is exactly the current folder.
    QList<WorkspaceFile> filesInCurrentDirectory() const;
    QList<WorkspaceDirectory> subdirectoriesInCurrentDirectory() const;
    qint64 totalOutputFileSize() const;
    QString totalOutputFileSizeDisplay() const;
    FileTreeStatistics statistics() const;

    // Sets the root and the resolver's root and current folder, then scans the root. A failure
    // other than the scan's sets "设置根目录失败: …" and reaches the caller.
    QCoro::Task<> setRootDirectory(QString path);
    // Does not scan.
    QCoro::Task<> setCurrentDirectory(QString path);
    // A missing folder clears the tree ("目录不存在: <path as given>"); a failed scan keeps the old
    // tree ("扫描目录失败: …"). Never raises.
    QCoro::Task<> scanDirectory(QString path);
    // Rescans the current folder, when there is one.
    QCoro::Task<> refresh();

    // "~/" or "~\" at the start becomes the user's home (the empty text when none is known).
    static QString expandHome(const QString& path);

private:
    PathResolver& resolver() const;

    PathResolver* resolver_;
    framework::Observable<std::optional<QString>> rootDirectory_;
    framework::Observable<std::optional<QString>> currentDirectory_;
    framework::Observable<QList<WorkspaceFile>> outputFiles_;
    framework::Observable<Tree> directoryTree_;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<std::optional<QString>> errorMessage_;
    framework::Observable<std::optional<WorkspaceFile>> selectedFile_;
    framework::Observable<std::optional<WorkspaceDirectory>> selectedDirectory_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The process-wide working-folder fields; nothing in the application changes them yet.
class WorkspaceWrapperStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const framework::Observable<std::optional<QString>>& workingDirectory() const {
        return workingDirectory_;
    }
    const framework::Observable<std::optional<QString>>& workingDirectoryDisplayName() const {
        return workingDirectoryDisplayName_;
    }
    const framework::Observable<std::optional<QString>>& selectedFilePath() const {
        return selectedFilePath_;
    }

private:
    framework::Observable<std::optional<QString>> workingDirectory_;
    framework::Observable<std::optional<QString>> workingDirectoryDisplayName_;
    framework::Observable<std::optional<QString>> selectedFilePath_;
};

}  // namespace qd::tessary
