#include "tessary/stores/task_store.h"

#include <algorithm>

namespace qd::tessary {

namespace {

template <class T>
QList<T> newestFirst(QList<T> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.updatedAt > b.updatedAt; });
    return items;
}

QList<Task> withStatus(const QMap<QString, Task>& tasks, TaskStatus status) {
    QList<Task> kept;
    for (const Task& task : tasks) {
        if (task.status == status) {
            kept.append(task);
        }
    }
    return newestFirst(kept);
}

}  // namespace

framework::Json TaskStatistics::toJson() const {
    return framework::Json{{"total", total},
                           {"inProgress", inProgress},
                           {"completed", completed},
                           {"archived", archived},
                           {"forCurrentClient", forCurrentClient}};
}

QString TaskStatistics::toString() const {
    return QStringLiteral("TaskStatistics(total: %1, inProgress: %2, completed: %3, archived: %4)")
        .arg(total)
        .arg(inProgress)
        .arg(completed)
        .arg(archived);
}

QList<Task> TaskStore::recentTasks() const {
    return newestFirst(tasks_.get().values()).mid(0, 20);
}

QList<Task> TaskStore::tasksForClient() const {
    const std::optional<Client>& client = currentClient_.get();
    if (!client) {
        return {};
    }
    QList<Task> kept;
    for (const Task& task : tasks_.get()) {
        if (task.clientId == client->id) {
            kept.append(task);
        }
    }
    return newestFirst(kept);
}

QList<Task> TaskStore::inProgressTasks() const {
    return withStatus(tasks_.get(), TaskStatus::inProgress);
}

QList<Task> TaskStore::completedTasks() const {
    return withStatus(tasks_.get(), TaskStatus::completed);
}

QList<Task> TaskStore::archivedTasks() const {
    return withStatus(tasks_.get(), TaskStatus::archived);
}

QList<Task> TaskStore::filteredTasks() const {
    QList<Task> kept;
    for (const Task& task : tasks_.get()) {
        if ((!filterType_.get() || task.type == *filterType_.get()) &&
            (!filterStatus_.get() || task.status == *filterStatus_.get()) &&
            (!searchKeyword_.get() || task.title.contains(*searchKeyword_.get(), Qt::CaseInsensitive))) {
            kept.append(task);
        }
    }
    return newestFirst(kept);
}

TaskStatistics TaskStore::statistics() const {
    return TaskStatistics{int(tasks_.get().size()), int(inProgressTasks().size()),
                          int(completedTasks().size()), int(archivedTasks().size()),
                          int(tasksForClient().size())};
}

QList<Client> ClientStore::allClients() const {
    return newestFirst(clients_.get().values());
}

QList<Client> ClientStore::recentClients() const {
    return allClients().mid(0, 10);
}

QList<Client> ClientStore::filteredClients() const {
    QList<Client> kept;
    for (const Client& client : clients_.get()) {
        if ((!showActiveOnly_.get() || client.isActive) &&
            (!filterType_.get() || client.type == *filterType_.get()) &&
            (!searchKeyword_.get() || client.name.contains(*searchKeyword_.get(), Qt::CaseInsensitive))) {
            kept.append(client);
        }
    }
    return newestFirst(kept);
}

std::optional<Client> ClientStore::currentClient() const {
    const std::optional<int>& id = currentClientId_.get();
    if (!id || !clients_.get().contains(*id)) {
        return std::nullopt;
    }
    return clients_.get().value(*id);
}

QMap<QString, int> ClientStore::statistics() const {
    return {{QStringLiteral("total"), int(clients_.get().size())}};
}

}  // namespace qd::tessary
