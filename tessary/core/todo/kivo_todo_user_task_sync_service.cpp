#include "tessary/core/todo/kivo_todo_user_task_sync_service.h"

#include "framework/core/application.h"
#include "framework/models/user_data/user_task.h"
#include "tessary/core/tool/tools/todo_write_tool.h"

#include <QDateTime>

namespace qd::tessary {

using framework::Json;

TodoSyncStateError::TodoSyncStateError(const QString& message)
    : std::runtime_error((QStringLiteral("Bad state: ") + message).toStdString()) {}

KivoTodoUserTaskSyncService::KivoTodoUserTaskSyncService(Settings settings) : settings_(std::move(settings)) {}

std::optional<qint64> KivoTodoUserTaskSyncService::parseInt(const Json& value) {
    return TodoWriteTool::parseInt(&value);
}

qint64 KivoTodoUserTaskSyncService::resolveTargetUserId(const TodoItem& item) const {
    const Json& metadata = item.metadata;
    if (metadata.is_object() && metadata.contains("ownerId") && metadata.contains("confirmedOwnerId")) {
        const auto owner = parseInt(metadata["ownerId"]);
        if (owner && *owner > 0 && parseInt(metadata["confirmedOwnerId"]) == owner) {
            return *owner;
        }
    }
    return settings_.fallbackUserId ? settings_.fallbackUserId() : -1;
}

Json KivoTodoUserTaskSyncService::requestBody(const TodoItem& item, qint64 userId, qint64 nowMs) const {
    return Json{{"userId", userId},
                {"text", item.content.toStdString()},
                {"description", item.description.value_or(QString()).toStdString()},
                {"startTime", item.dueAt ? item.dueAt->toMSecsSinceEpoch() : nowMs},
                {"deadlineTime", -1},
                {"product", settings_.productLine},
                {"source", "kivo"},
                {"sourceKivoId", settings_.sourceKivoId.toStdString()},
                {"sourceSessionId",
                 settings_.sourceSessionId ? Json(settings_.sourceSessionId->toStdString()) : Json()},
                {"sourceTodoId", item.id.toStdString()}};
}

QCoro::Task<TodoItemSyncResult> KivoTodoUserTaskSyncService::syncTodoItem(TodoItem item) const {
    const qint64 userId = resolveTargetUserId(item);
    if (userId <= 0) {
        throw TodoSyncStateError(QStringLiteral("Cannot sync todo without a valid target userId."));
    }
    const Json body = requestBody(item, userId, QDateTime::currentMSecsSinceEpoch());
    const framework::UserTask task = co_await settings_.addUserTask(body);
    framework::Application::eventBus().emitEvent(QStringLiteral("needRefreshTask"), QString());
    TodoItemSyncResult result;
    result.businessTaskId = task.id;
    result.metadata = Json{{"syncedUserId", userId},
                           {"syncedProductLine", settings_.productLine},
                           {"businessTaskId", task.id}};
    co_return result;
}

}  // namespace qd::tessary
