#include "tessary/stores/todo_list_store.h"

#include "framework/core/uncaught_error.h"
#include "tessary/core/logging.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace qd::tessary {

using framework::Json;

namespace {

TodoListStore::Update statusChange(const QString& status, std::optional<Json> metadata) {
    TodoListStore::Update update;
    update.status = status;
    update.metadata = std::move(metadata);
    return update;
}

TodoTime currentTime() {
    return {QDateTime::currentDateTime(), 0};
}

}  // namespace

TodoException::TodoException(const QString& message)
    : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString()) {}

TodoListStore::TodoListStore(QObject* parent) : QObject(parent), now_(currentTime) {}

QList<TodoItem> TodoListStore::visibleItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : items_.get()) {
        if (!item.isDismissed()) {
            out.append(item);
        }
    }
    return out;
}

QList<TodoItem> TodoListStore::pendingItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : items_.get()) {
        if (!item.isDismissed() && !item.completed) {
            out.append(item);
        }
    }
    return out;
}

QList<TodoItem> TodoListStore::completedItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : items_.get()) {
        if (!item.isDismissed() && item.completed) {
            out.append(item);
        }
    }
    return out;
}

QList<TodoItem> TodoListStore::draftItems() const {
    QList<TodoItem> out;
    for (const TodoItem& item : items_.get()) {
        if (item.isConfirmable()) {
            out.append(item);
        }
    }
    return out;
}

TodoItem TodoListStore::addDetailedItem(const QString& content, NewItem details) {
    QList<TodoItem> list = items_.get();
    if (list.size() >= maxItems) {
        // Dismissed entries are out of every view; the oldest of them makes room.
        auto oldest = list.end();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->isDismissed() && (oldest == list.end() || it->createdAt.at < oldest->createdAt.at)) {
                oldest = it;
            }
        }
        if (oldest == list.end()) {
            throw TodoException(QStringLiteral("Todo list is full (maximum 100 items)"));
        }
        list.erase(oldest);
    }
    TodoItem item;
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    item.content = content;
    item.description = details.description;
    item.order = details.order.value_or(list.size());
    item.createdAt = now_();
    item.dueAt = details.dueAt;
    item.priority = details.priority;
    item.metadata = details.metadata.is_object() ? details.metadata : Json::object();
    list.append(item);
    items_.set(std::move(list));
    return item;
}

TodoItem TodoListStore::addDetailedItem(const QString& content) {
    return addDetailedItem(content, NewItem{});
}

void TodoListStore::updateItemDetails(const QString& id, const Update& update) {
    QList<TodoItem> list = items_.get();
    const auto it = std::find_if(list.begin(), list.end(), [&id](const TodoItem& item) { return item.id == id; });
    if (it == list.end()) {
        throw TodoException(QStringLiteral("Todo item not found: ") + id);
    }
    TodoItem::Changes changes = update;
    changes.completedAt = update.completed == true ? std::optional(now_()) : std::nullopt;
    changes.clearCompletedAt = update.completed == false;
    *it = it->copyWith(changes);
    items_.set(std::move(list));
}

void TodoListStore::deleteItem(const QString& id) {
    QList<TodoItem> list = items_.get();
    if (list.removeIf([&id](const TodoItem& item) { return item.id == id; }) > 0) {
        items_.set(std::move(list));
    }
}

void TodoListStore::clear() {
    items_.set({});
}

void TodoListStore::clearCompleted() {
    QList<TodoItem> list = items_.get();
    list.removeIf([](const TodoItem& item) { return item.completed; });
    items_.set(std::move(list));
}

TodoItem TodoListStore::findItem(const QString& id) const {
    for (const TodoItem& item : items_.get()) {
        if (item.id == id) {
            return item;
        }
    }
    throw TodoException(QStringLiteral("Todo item not found: ") + id);
}

QCoro::Task<> TodoListStore::confirmItem(QString id, std::optional<qint64> shownOwnerId) {
    const TodoItem item = findItem(id);
    Json metadata = item.metadata;
    if (shownOwnerId) {
        metadata["confirmedOwnerId"] = *shownOwnerId;
    }
    if (!userTaskSync_) {
        metadata["syncState"] = "local_only";
        updateItemDetails(id, statusChange(QStringLiteral("confirmed"), metadata));
        co_return;
    }
    metadata["syncState"] = "syncing";
    updateItemDetails(id, statusChange(QStringLiteral("syncing"), metadata));
    std::exception_ptr failure;
    try {
        const UserTaskSync sync = userTaskSync_;
        const TodoItemSyncResult result = co_await sync(findItem(id));
        Json synced = findItem(id).metadata;
        for (const auto& [key, value] : result.metadata.items()) {
            synced[key] = value;
        }
        synced["syncState"] = "synced";
        synced["businessTaskId"] = result.businessTaskId;
        updateItemDetails(id, statusChange(QStringLiteral("confirmed"), synced));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = framework::describeError(failure);
    qCWarning(lcTessary).noquote() << "Todo sync failed: " + error;
    Json failed = findItem(id).metadata;
    failed["syncState"] = "failed";
    failed["syncError"] = error.toStdString();
    updateItemDetails(id, statusChange(QStringLiteral("syncFailed"), failed));
}

QCoro::Task<> TodoListStore::confirmAllDrafts() {
    QStringList ids;
    for (const TodoItem& item : draftItems()) {
        ids.append(item.id);
    }
    for (const QString& id : ids) {
        co_await confirmItem(id);
    }
}

void TodoListStore::dismissItem(const QString& id) {
    updateItemDetails(id, statusChange(QStringLiteral("dismissed"), std::nullopt));
}

QString TodoListStore::formatItems(bool includeCompleted) const {
    QList<TodoItem> taken;
    for (const TodoItem& item : visibleItems()) {
        if (includeCompleted || !item.completed) {
            taken.append(item);
        }
    }
    if (taken.isEmpty()) {
        return QStringLiteral("No todo items.");
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const TodoItem& a, const TodoItem& b) { return a.order < b.order; });
    QString text = QStringLiteral("Todo List (%1 items):\n\n").arg(taken.size());
    for (const TodoItem& item : taken) {
        text += (item.completed ? QStringLiteral("[x] ✓ ") : QStringLiteral("[ ]   ")) + item.content + u'\n';
        if (item.description && !item.description->trimmed().isEmpty()) {
            text += QStringLiteral("    ") + *item.description + u'\n';
        }
        if (item.dueAt) {
            text += QStringLiteral("    Due: ") + item.dueAt->isoText() + u'\n';
        }
        if (item.completed && item.completedAt) {
            text += QStringLiteral("    Completed: ") + item.completedAt->plainText() + u'\n';
        }
        text += u'\n';
    }
    return text.trimmed();
}

}  // namespace qd::tessary
