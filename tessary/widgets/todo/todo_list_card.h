#pragma once

#include "tessary/stores/todo_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace qd::tessary {

class TodoListStore;
class TodoEditDialog;

// The header of the to-do card as derived from the store: title, badge, accent and whether the
// "全部确认" button shows.
struct TodoCardHeader {
    enum class Accent { error, primary, orange, green };

    QString title;
    QString badge;
    Accent accent = Accent::primary;
    bool showConfirmAll = false;

    static TodoCardHeader of(const TodoListStore& store);
    QColor accentColor() const;
};

// What the edit dialog's four fields hold when "保存" is pressed.
struct TodoEditFields {
    QString title;
    QString description;
    QString time;
    QString priority;
};

// The change a save of the edit dialog makes, or none (a blank title saves nothing). A time that
// does not parse keeps the old due time; an emptied field clears its value; a draft is confirmed.
std::optional<TodoItem::Changes> todoEditChanges(const TodoItem& item, const TodoEditFields& fields);
// "3/5 09:05": month and day without leading zeros, the time as held (no zone conversion).
QString formatTodoDateTime(const TodoTime& time);

// The agent's to-do list inside the conversation: the header (counts, state colour, "全部确认")
// over one row per visible item, in `order`. Every change goes through the store; the card follows
// the store's items.
class TodoListCard : public QWidget {
    Q_OBJECT

public:
    explicit TodoListCard(TodoListStore& store, QWidget* parent = nullptr);

    const TodoCardHeader& header() const { return header_; }
    // The visible items in the order shown.
    QList<TodoItem> shownItems() const;

    // The actions of a row (what its buttons do).
    void toggleCompleted(const QString& id);
    void confirm(const QString& id);
    void dismiss(const QString& id);
    void confirmAll();
    // Opens "编辑待办" for the item over the window; does nothing while the item is syncing.
    TodoEditDialog* openEditDialog(const QString& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* itemRow(const TodoItem& item);

    QPointer<TodoListStore> store_;
    TodoCardHeader header_;
    QWidget* body_ = nullptr;
    bool rebuildPending_ = false;
    QRgb theme_ = 0;
};

// The dialog of one item's title, description, time and priority.
class TodoEditDialog : public QWidget {
    Q_OBJECT

public:
    explicit TodoEditDialog(const TodoItem& item, QWidget* parent = nullptr);

    TodoEditFields fields() const;
    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* timeField() const { return time_; }
    QLineEdit* priorityField() const { return priority_; }

signals:
    void finished(bool save);

private:
    QLineEdit* title_;
    QPlainTextEdit* description_;
    QLineEdit* time_;
    QLineEdit* priority_;
};

}  // namespace qd::tessary
