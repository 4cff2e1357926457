#include "tessary/core/tool/tools/todo_write_tool.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/stores/todo_list_store.h"

#include <QStringList>

#include <cmath>

namespace qd::tessary {

using framework::Json;

namespace {

const QStringList kActions{QStringLiteral("add"), QStringLiteral("update"), QStringLiteral("delete"),
                           QStringLiteral("clear"), QStringLiteral("clear_completed")};

const Json* entry(const Json& p, const char* key) {
    if (!p.is_object()) {
        return nullptr;
    }
    const auto it = p.find(key);
    return it == p.end() ? nullptr : &*it;
}

bool nonBlankText(const Json* value) {
    return value && value->is_string() && !framework::toQString(value->get<std::string>()).trimmed().isEmpty();
}

QString text(const Json& value) {
    return framework::toQString(value.get<std::string>());
}

Json timeOrNull(const std::optional<TodoTime>& time) {
    return time ? Json(time->isoText().toStdString()) : Json();
}

Json textOrNull(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json();
}

Json idList(const QStringList& ids) {
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(id.toStdString());
    }
    return list;
}

Json todoMetadata(const char* mode, const QStringList& created, const QStringList& updated,
                  const QStringList& deleted, const Json& own) {
    Json metadata{{"kind", "todo"},
                  {"tool", "todowrite"},
                  {"operationMode", mode},
                  {"requiresUserConfirmation", true},
                  {"createdDraftIds", idList(created)},
                  {"updatedTodoIds", idList(updated)},
                  {"deletedTodoIds", idList(deleted)},
                  {"syncState", "draft"}};
    for (const auto& [key, value] : own.items()) {
        metadata[key] = value;
    }
    return metadata;
}

ToolExecutionResult plainResult(QString output, QString title, Json extra) {
    ToolMetadata metadata;
    metadata.extra = std::move(extra);
    return ToolExecutionResult::success(std::move(output), std::move(title), std::move(metadata));
}

}  // namespace

struct TodoWriteTool::Outcome {
    QString title;
    QString output;
    Json own = Json::object();
    Json record = Json::object();  // the batch record's own entries
    QString createdId;
    QString updatedId;
    QString deletedId;
};

QString TodoWriteTool::description() const {
    return QStringLiteral(
        "Write, update, or delete todo items. Use this to add new tasks, mark tasks as completed, or remove "
        "tasks from the todo list. Supports a single action or a batch \"operations\" array for multiple todo "
        "changes. New items are created as reviewable drafts in the chat UI by default. Actions: add, update, "
        "delete, clear, clear_completed. For \"update\", specify the item ID and optional content/completed "
        "status. For \"delete\", specify the item ID. For \"clear\", all items are removed. For "
        "\"clear_completed\", only completed items are removed.");
}

Json TodoWriteTool::inputSchema() const {
    Json action = params::property("string", QStringLiteral("The action to perform"));
    action["enum"] = Json::array({"add", "update", "delete", "clear", "clear_completed"});
    Json priority = params::property("string", QStringLiteral("Priority of the item"));
    priority["enum"] = Json::array({"low", "normal", "high", "urgent"});
    Json operation{
        {"action", action},
        {"content", params::property("string", QStringLiteral("The todo item content (for add/update)"))},
        {"description", params::property("string", QStringLiteral("Optional details of the item"))},
        {"dueAt", params::property("string", QStringLiteral("Optional due or start time (ISO 8601)"))},
        {"priority", priority},
        {"ownerId", params::property("number", QStringLiteral("Business user who should receive the task"))},
        {"ownerType", params::property("string", QStringLiteral("Kind of owner, e.g. patientSelf"))},
        {"clientRequestId", params::property("string", QStringLiteral("Optional request id of the caller"))},
        {"id", params::property("string", QStringLiteral("The todo item ID (for update/delete)"))},
        {"completed", params::property("boolean", QStringLiteral("Completion status (for update)"))},
        {"order", params::property("number", QStringLiteral("Sort order of the item"))}};
    Json operations = params::property("array", QStringLiteral("A batch of todo operations, run in order"));
    operations["items"] = params::objectSchema(operation, Json::array({"action"}));
    Json properties = operation;
    properties["operations"] = std::move(operations);
    return params::objectSchema(std::move(properties));
}

bool TodoWriteTool::validateSingleOperation(const Json& op) {
    const Json* action = entry(op, "action");
    if (!action || !action->is_string() || !kActions.contains(text(*action))) {
        return false;
    }
    const QString name = text(*action);
    if (name == u"add" && !nonBlankText(entry(op, "content"))) {
        return false;
    }
    if ((name == u"update" || name == u"delete") && !nonBlankText(entry(op, "id"))) {
        return false;
    }
    if (const Json* completed = entry(op, "completed"); completed && !completed->is_boolean()) {
        return false;
    }
    for (const char* key : {"order", "ownerId"}) {
        if (const Json* number = entry(op, key); number && !number->is_number()) {
            return false;
        }
    }
    if (const Json* due = entry(op, "dueAt"); due && !due->is_null()) {
        if (!due->is_string()) {
            return false;
        }
        const QString value = text(*due);
        if (!value.trimmed().isEmpty() && !parseTodoTime(value)) {
            return false;
        }
    }
    return true;
}

bool TodoWriteTool::validateParameters(const Json& p) const {
    if (const Json* operations = entry(p, "operations")) {
        if (!operations->is_array() || operations->empty()) {
            return false;
        }
        for (const Json& op : *operations) {
            if (!op.is_object() || !validateSingleOperation(op)) {
                return false;
            }
        }
        return true;
    }
    return entry(p, "action") != nullptr && validateSingleOperation(p);
}

std::optional<QString> TodoWriteTool::parseOptionalString(const Json* value) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    const QString trimmed = params::textForm(*value).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

std::optional<TodoTime> TodoWriteTool::parseDateTime(const Json* value) {
    const auto trimmed = parseOptionalString(value);
    return trimmed ? parseTodoTime(*trimmed) : std::nullopt;
}

std::optional<qint64> TodoWriteTool::parseInt(const Json* value) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        return std::isfinite(number) && std::abs(number) < 9.2e18 ? std::optional(qint64(number)) : std::nullopt;
    }
    bool ok = false;
    const qint64 parsed = params::textForm(*value).trimmed().toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

TodoWriteTool::Outcome TodoWriteTool::runSingle(const QString& action, const Json& p, std::optional<int> batchIndex) {
    Outcome outcome;
    if (action == u"add") {
        Json metadata{{"source", "todowrite"}};
        if (batchIndex) {
            metadata["batchIndex"] = *batchIndex;
        }
        if (const auto owner = parseInt(entry(p, "ownerId"))) {
            metadata["ownerId"] = *owner;
        }
        if (const auto ownerType = parseOptionalString(entry(p, "ownerType"))) {
            metadata["ownerType"] = ownerType->toStdString();
        }
        if (const Json* request = entry(p, "clientRequestId")) {
            metadata["clientRequestId"] = *request;
        }
        TodoListStore::NewItem details;
        details.description = parseOptionalString(entry(p, "description"));
        details.dueAt = parseDateTime(entry(p, "dueAt"));
        details.metadata = std::move(metadata);
        details.order = parseInt(entry(p, "order"));
        details.priority = parseOptionalString(entry(p, "priority"));
        const TodoItem item = store_->addDetailedItem(text(p["content"]), std::move(details));
        outcome.title = QStringLiteral("Todo Item Added");
        outcome.output = QStringLiteral("Added todo item:\n\n") + item.toString();
        outcome.own = Json{{"id", item.id.toStdString()},
                           {"content", item.content.toStdString()},
                           {"description", textOrNull(item.description)},
                           {"dueAt", timeOrNull(item.dueAt)},
                           {"order", item.order},
                           {"item_count", store_->itemCount()}};
        outcome.record = Json{{"id", item.id.toStdString()}, {"content", item.content.toStdString()}};
        outcome.createdId = item.id;
    } else if (action == u"update") {
        const QString id = text(p["id"]);
        const Json* content = entry(p, "content");
        const Json* completed = entry(p, "completed");
        TodoListStore::Update update;
        if (content && content->is_string()) {
            update.content = text(*content);
        }
        update.description = parseOptionalString(entry(p, "description"));
        if (completed && completed->is_boolean()) {
            update.completed = completed->get<bool>();
        }
        update.order = parseInt(entry(p, "order"));
        update.dueAt = parseDateTime(entry(p, "dueAt"));
        update.priority = parseOptionalString(entry(p, "priority"));
        store_->updateItemDetails(id, update);
        outcome.record = Json{{"id", id.toStdString()}};
        outcome.updatedId = id;
        if (!batchIndex) {
            std::optional<TodoItem> updated;
            for (const TodoItem& item : store_->getAllItems()) {
                if (item.id == id) {
                    updated = item;
                }
            }
            if (!updated) {
                throw TodoException(QStringLiteral("Item not found after update"));
            }
            outcome.title = QStringLiteral("Todo Item Updated");
            outcome.output = QStringLiteral("Updated todo item:\n\n") + updated->toString();
            outcome.own = Json{{"id", id.toStdString()},
                               {"content", updated->content.toStdString()},
                               {"description", textOrNull(updated->description)},
                               {"completed", updated->completed},
                               {"dueAt", timeOrNull(updated->dueAt)},
                               {"order", updated->order}};
        }
    } else if (action == u"delete") {
        const QString id = text(p["id"]);
        store_->deleteItem(id);
        outcome.title = QStringLiteral("Todo Item Deleted");
        outcome.output = QStringLiteral("Deleted todo item: ") + id;
        outcome.own = Json{{"id", id.toStdString()}, {"item_count", store_->itemCount()}};
        outcome.record = Json{{"id", id.toStdString()}};
        outcome.deletedId = id;
    } else if (action == u"clear") {
        const int cleared = store_->itemCount();
        store_->clear();
        outcome.title = QStringLiteral("Todo List Cleared");
        outcome.output = QStringLiteral("Cleared all %1 todo items from the list").arg(cleared);
        outcome.own = Json{{"cleared_count", cleared}, {"item_count", 0}};
        outcome.record = Json{{"clearedCount", cleared}};
    } else if (action == u"clear_completed") {
        const qsizetype cleared = store_->completedItems().size();
        store_->clearCompleted();
        outcome.title = QStringLiteral("Completed Items Cleared");
        outcome.output = QStringLiteral("Cleared %1 completed todo items from the list").arg(cleared);
        outcome.own = Json{{"cleared_count", cleared},
                           {"item_count", store_->itemCount()},
                           {"pending_count", store_->pendingCount()}};
        outcome.record = Json{{"clearedCount", cleared}};
    } else {
        throw TodoException(QStringLiteral("Unsupported batch action: ") + action);
    }
    return outcome;
}

ToolExecutionResult TodoWriteTool::executeBatch(const Json& operations) {
    QStringList created, updated, deleted;
    Json records = Json::array();
    int succeeded = 0;
    int failed = 0;
    for (int index = 0; index < int(operations.size()); ++index) {
        const Json& op = operations[size_t(index)];
        const QString action = params::textForm(op.value("action", Json()));
        Json record{{"index", index}, {"action", action.toStdString()}};
        try {
            const Outcome outcome = runSingle(action, op, index);
            record["success"] = true;
            for (const auto& [key, value] : outcome.record.items()) {
                record[key] = value;
            }
            if (!outcome.createdId.isEmpty()) {
                created.append(outcome.createdId);
            }
            if (!outcome.updatedId.isEmpty()) {
                updated.append(outcome.updatedId);
            }
            if (!outcome.deletedId.isEmpty()) {
                deleted.append(outcome.deletedId);
            }
            ++succeeded;
        } catch (const std::exception& error) {
            record["success"] = false;
            record["error"] = error.what();
            ++failed;
        }
        records.push_back(std::move(record));
    }
    const QString output = (QStringLiteral("Todo batch completed: %1 succeeded, %2 failed.\n\n")
                                .arg(succeeded)
                                .arg(failed) +
                            store_->formatItems())
                               .trimmed();
    const Json own{{"success_count", succeeded},
                   {"failure_count", failed},
                   {"results", std::move(records)},
                   {"item_count", store_->itemCount()},
                   {"pending_count", store_->pendingCount()}};
    return plainResult(output, QStringLiteral("Todo Batch Updated"),
                       todoMetadata("batch", created, updated, deleted, own));
}

QCoro::Task<ToolExecutionResult> TodoWriteTool::execute(Json p, ToolContext) {
    std::exception_ptr failure;
    try {
        if (const Json* operations = entry(p, "operations"); operations && operations->is_array()) {
            co_return executeBatch(*operations);
        }
        const QString action = params::textForm(p.value("action", Json()));
        if (!kActions.contains(action)) {
            co_return plainResult(QStringLiteral("Invalid action: ") + action, QStringLiteral("Invalid Action"),
                                  Json{{"error", "invalid_action"}});
        }
        const Outcome outcome = runSingle(action, p, std::nullopt);
        const auto one = [](const QString& id) { return id.isEmpty() ? QStringList() : QStringList{id}; };
        co_return plainResult(outcome.output, outcome.title,
                              todoMetadata("single", one(outcome.createdId), one(outcome.updatedId),
                                           one(outcome.deletedId), outcome.own));
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = framework::describeError(failure);
    co_return plainResult(QStringLiteral("Failed to write todo list: ") + error, QStringLiteral("TodoWrite Failed"),
                          Json{{"error", error.toStdString()}});
}

}  // namespace qd::tessary
