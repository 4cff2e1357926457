#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qd::tessary {

enum class TaskStatus { inProgress, completed, archived };

// A piece of work of the task workspace, done for one client.
struct Task {
    QString id;
    QString title;
    QString type;
    TaskStatus status = TaskStatus::inProgress;
    std::optional<int> clientId;
    QDateTime updatedAt;

    bool operator==(const Task&) const = default;
};

// A person or account that tasks are done for.
struct Client {
    int id = 0;
    QString name;
    QString type;
    bool isActive = true;
    QDateTime updatedAt;

    bool operator==(const Client&) const = default;
};

}  // namespace qd::tessary
