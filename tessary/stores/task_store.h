#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/task/models/task.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <optional>

namespace qd::tessary {

struct TaskStatistics {
    int total = 0;
    int inProgress = 0;
    int completed = 0;
    int archived = 0;
    int forCurrentClient = 0;

    // {"total", "inProgress", "completed", "archived", "forCurrentClient"}
    framework::Json toJson() const;
    // "TaskStatistics(total: …, inProgress: …, completed: …, archived: …)"
    QString toString() const;
};

// The task workspace's tasks by id. Lists are sorted newest change first. Nothing fills it yet.
class TaskStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const framework::Observable<std::optional<Task>>& currentTask() const { return currentTask_; }
    const framework::Observable<QMap<QString, Task>>& tasks() const { return tasks_; }
    const framework::Observable<std::optional<Client>>& currentClient() const { return currentClient_; }
    const framework::Observable<std::optional<QString>>& searchKeyword() const { return searchKeyword_; }
    const framework::Observable<std::optional<QString>>& filterType() const { return filterType_; }
    const framework::Observable<std::optional<TaskStatus>>& filterStatus() const { return filterStatus_; }

    // At most 20.
    QList<Task> recentTasks() const;
    QList<Task> tasksForClient() const;
    QList<Task> inProgressTasks() const;
    QList<Task> completedTasks() const;
    QList<Task> archivedTasks() const;
    // By type, status and a keyword in the title (any case).
    QList<Task> filteredTasks() const;
    TaskStatistics statistics() const;

private:
    framework::Observable<std::optional<Task>> currentTask_;
    framework::Observable<QMap<QString, Task>> tasks_;
    framework::Observable<std::optional<Client>> currentClient_;
    framework::Observable<std::optional<QString>> searchKeyword_;
    framework::Observable<std::optional<QString>> filterType_;
    framework::Observable<std::optional<TaskStatus>> filterStatus_;
};

// The task workspace's clients by id. Nothing fills it yet.
class ClientStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const framework::Observable<QMap<int, Client>>& clients() const { return clients_; }
    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<std::optional<QString>>& errorMessage() const { return errorMessage_; }
    const framework::Observable<std::optional<QString>>& searchKeyword() const { return searchKeyword_; }
    const framework::Observable<std::optional<QString>>& filterType() const { return filterType_; }
    const framework::Observable<bool>& showActiveOnly() const { return showActiveOnly_; }
    const framework::Observable<std::optional<int>>& currentClientId() const { return currentClientId_; }

    QList<Client> allClients() const;
    // At most 10.
    QList<Client> recentClients() const;
    // A keyword in the name (any case), active ones only while showActiveOnly.
    QList<Client> filteredClients() const;
    std::optional<Client> currentClient() const;
    // {"total": number of clients}
    QMap<QString, int> statistics() const;

private:
    framework::Observable<QMap<int, Client>> clients_;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<std::optional<QString>> errorMessage_;
    framework::Observable<std::optional<QString>> searchKeyword_;
    framework::Observable<std::optional<QString>> filterType_;
    framework::Observable<bool> showActiveOnly_{true};
    framework::Observable<std::optional<int>> currentClientId_;
};

}  // namespace qd::tessary
