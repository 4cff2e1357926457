#pragma once

#include "framework/core/json.h"
#include "tessary/stores/todo_list_store.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace qd::framework {
struct UserTask;
}

namespace qd::tessary {

// A refused sync step; its text is "Bad state: " and the message.
class TodoSyncStateError : public std::runtime_error {
public:
    explicit TodoSyncStateError(const QString& message);
};

// Turns a confirmed to-do item into a backend user task of its owner (or of the signed-in
// account) and tells open task lists to reload ("needRefreshTask" on the event bus).
//
// A model-written "ownerId" is only trusted when the user saw that same target in the
// confirmation: the confirming page records it as "confirmedOwnerId" in the item metadata. Any other
// owner falls back to the signed-in account; the backend still refuses users the account may not
// address.
class KivoTodoUserTaskSyncService {
public:
    // Posts the body to the backend's user-task service (the user API's addUserTask).
    using AddUserTask = std::function<QCoro::Task<framework::UserTask>(framework::Json)>;

    struct Settings {
        AddUserTask addUserTask;
        std::function<qint64()> fallbackUserId;
        qint64 productLine = 0;
        QString sourceKivoId;
        std::optional<QString> sourceSessionId;
        bool preferActiveClinicalUser = false;
    };

    explicit KivoTodoUserTaskSyncService(Settings settings);

    QCoro::Task<TodoItemSyncResult> syncTodoItem(TodoItem item) const;
    // 0 or less: none.
    qint64 resolveTargetUserId(const TodoItem& item) const;
    // The request body, keys in the backend's order; `nowMs` stands in for a missing due time.
    framework::Json requestBody(const TodoItem& item, qint64 userId, qint64 nowMs) const;

    // An integer, a real cut toward zero, or decimal text.
    static std::optional<qint64> parseInt(const framework::Json& value);

private:
    Settings settings_;
};

}  // namespace qd::tessary
