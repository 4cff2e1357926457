#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "framework/core/record.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// Stored by value name ("supervisorProject").
enum class WorkspaceType { client, supervisorProject, supervisorTemplates, userDefined, project, temporary };
enum class WorkspaceStatus { creating, ready, busy, error, archived };
enum class SupervisorZone { projects, templates, exports, scratch };

QString workspaceTypeName(WorkspaceType type);
QString workspaceStatusName(WorkspaceStatus status);
QString supervisorZoneName(SupervisorZone zone);

// One named sub-folder of a task workspace.
struct WorkspaceSubdir {
    QString name;
    QString displayName;
    QString description;
    bool readOnly = false;
    bool autoCleanup = false;
    std::optional<qint64> maxAge;  // whole seconds
    std::optional<qint64> maxSize;
    std::optional<QString> iconName;

    static const framework::RecordSchema<WorkspaceSubdir>& schema();
    bool operator==(const WorkspaceSubdir&) const = default;
};

struct QuotaLimit {
    std::optional<qint64> maxSize;  // bytes
    std::optional<qint64> maxFileCount;
    std::optional<qint64> maxFileSize;  // bytes
    int warningThreshold = 80;          // percent

    static const framework::RecordSchema<QuotaLimit>& schema();
    bool operator==(const QuotaLimit&) const = default;
};

// The counts stored with a task workspace (not the file tree's live statistics).
struct TaskWorkspaceStatistics {
    qint64 fileCount = 0;
    qint64 directoryCount = 0;
    qint64 totalSize = 0;
    qint64 aiGeneratedCount = 0;
    std::optional<QDateTime> lastScanTime;

    static const framework::RecordSchema<TaskWorkspaceStatistics>& schema();
    bool operator==(const TaskWorkspaceStatistics&) const = default;
};

// Sub-folders by name, in the order of the stored object.
using WorkspaceSubdirs = QList<QPair<QString, WorkspaceSubdir>>;

// A registered host folder in which agent work for an account happens; its JSON form is the row
// of the workspace registry. Equal when the ids are equal.
struct Workspace {
    QString id;
    QString name;
    WorkspaceType type = WorkspaceType::userDefined;
    QString physicalPath;
    bool isExternal = false;
    WorkspaceStatus status = WorkspaceStatus::ready;
    QDateTime createdAt;
    QDateTime modifiedAt;
    std::optional<QDateTime> lastAccessedAt;
    framework::Json metadata = framework::Json::object();
    WorkspaceSubdirs subdirectories;
    QuotaLimit quota;
    TaskWorkspaceStatistics statistics;
    std::optional<QString> clientId;
    QStringList tags;

    static const framework::RecordSchema<Workspace>& schema();
    // Raises JsonError naming the key.
    static Workspace fromJson(const framework::Json& json);
    framework::Json toJson() const;
    // "Workspace(id: ..., name: ..., type: WorkspaceType.<name>, path: ...)".
    QString toString() const;

    bool operator==(const Workspace& other) const { return id == other.id; }
};

// A refused workspace operation; `workspaceId` names the workspace when there is one.
class WorkspaceException : public framework::Error {
public:
    explicit WorkspaceException(const QString& message, std::optional<QString> workspaceId = std::nullopt);
    const std::optional<QString>& workspaceId() const { return workspaceId_; }
    // "WorkspaceException: <message>" plus " (workspace: <id>)" when an id is set.
    QString toString() const;

private:
    std::optional<QString> workspaceId_;
};

}  // namespace qd::tessary
