#pragma once

#include "framework/core/observable.h"
#include "tessary/stores/todo_item.h"

#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <stdexcept>

namespace qd::tessary {

// What mirroring one confirmed item to the backend gave.
struct TodoItemSyncResult {
    qint64 businessTaskId = 0;
    framework::Json metadata = framework::Json::object();
};

// A failure of a to-do change; its text (what()) is "Exception: " and the message.
class TodoException : public std::runtime_error {
public:
    explicit TodoException(const QString& message);
};

// The agent's to-do list of one sandbox (or of the whole application), in memory only. The model
// proposes drafts; the user confirms (optionally mirrored to a backend task) or dismisses them.
// At most 100 entries; at the cap the oldest dismissed entry makes room. UI thread only.
class TodoListStore : public QObject {
    Q_OBJECT

public:
    static constexpr int maxItems = 100;
    using UserTaskSync = std::function<QCoro::Task<TodoItemSyncResult>(TodoItem)>;

    explicit TodoListStore(QObject* parent = nullptr);

    // Every entry, dismissed ones included, in insertion order.
    const framework::Observable<QList<TodoItem>>& items() const { return items_; }

    QList<TodoItem> pendingItems() const;
    QList<TodoItem> completedItems() const;
    QList<TodoItem> visibleItems() const;
    QList<TodoItem> draftItems() const;
    int itemCount() const { return int(visibleItems().size()); }
    int pendingCount() const { return int(pendingItems().size()); }
    int draftCount() const { return int(draftItems().size()); }
    QList<TodoItem> getAllItems() const { return visibleItems(); }

    struct NewItem {
        std::optional<QString> description;
        std::optional<TodoTime> dueAt;
        framework::Json metadata = framework::Json::object();
        std::optional<qint64> order;
        std::optional<QString> priority;
    };
    TodoItem addDetailedItem(const QString& content, NewItem details);
    TodoItem addDetailedItem(const QString& content);

    // Fields to change; the completion time follows `completed` (now when true, cleared when false),
    // whatever `completedAt` and `clearCompletedAt` say.
    using Update = TodoItem::Changes;
    void updateItemDetails(const QString& id, const Update& update);
    void deleteItem(const QString& id);
    void clear();
    void clearCompleted();

    // Never raises for a failed sync: the item records it ("syncFailed", "syncError").
    // `shownOwnerId` is the owner the confirmation showed the user; it is recorded as
    // "confirmedOwnerId", and only an "ownerId" equal to it is used as the sync target.
    QCoro::Task<> confirmItem(QString id, std::optional<qint64> shownOwnerId = std::nullopt);
    QCoro::Task<> confirmAllDrafts();
    void dismissItem(const QString& id);

    QString formatItems(bool includeCompleted = true) const;

    void setUserTaskSync(UserTaskSync sync) { userTaskSync_ = std::move(sync); }
    bool hasUserTaskSync() const { return bool(userTaskSync_); }
    void setNow(std::function<TodoTime()> now) { now_ = std::move(now); }

    // The item with this id, dismissed ones included; raises "Todo item not found: <id>".
    TodoItem findItem(const QString& id) const;

private:
    framework::Observable<QList<TodoItem>> items_;
    UserTaskSync userTaskSync_;
    std::function<TodoTime()> now_;
};

}  // namespace qd::tessary
