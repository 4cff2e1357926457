#include "tessary/widgets/todo/todo_list_card.h"

#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/stores/todo_list_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

QCoro::Task<TodoItemSyncResult> syncSucceeds(TodoItem) {
    co_return TodoItemSyncResult{77, framework::Json::object()};
}

QCoro::Task<TodoItemSyncResult> syncFails(TodoItem) {
    throw TodoException(QStringLiteral("backend down"));
    co_return TodoItemSyncResult{};
}

class TodoCard : public framework::testing::WidgetTest {
protected:
    TodoItem add(const QString& content, qint64 order, const QString& status = QStringLiteral("draft")) {
        TodoListStore::NewItem details;
        details.order = order;
        TodoItem item = store_.addDetailedItem(content, details);
        if (status != u"draft") {
            TodoItem::Changes changes;
            changes.status = status;
            store_.updateItemDetails(item.id, changes);
        }
        return store_.findItem(item.id);
    }
    void settle() { QApplication::processEvents(); }

    TodoListStore store_;
};

TEST_F(TodoCard, HeaderFollowsTheStore) {
    struct Case {
        const char* name;
        QStringList statuses;
        QList<bool> completed;
        QString title;
        QString badge;
        TodoCardHeader::Accent accent;
        bool confirmAll;
    };
    using A = TodoCardHeader::Accent;
    for (const Case& c : {
             Case{"empty", {}, {}, "Todo List", "empty", A::primary, false},
             Case{"all dismissed", {"dismissed", "dismissed"}, {false, false}, "Todo List", "empty", A::primary, false},
             Case{"one of three done", {"confirmed", "confirmed", "confirmed"}, {true, false, false}, "Todo List",
                  "1 / 3 done", A::primary, false},
             Case{"all done", {"confirmed", "confirmed", "confirmed"}, {true, true, true}, "Todo List", "3 done", A::green,
                  false},
             Case{"two drafts of five", {"draft", "draft", "confirmed", "confirmed", "confirmed"},
                  {false, false, false, false, false}, "Todo Proposals", "2 draft", A::orange, true},
             Case{"sync failed", {"syncFailed"}, {false}, "Todo Proposals", "sync failed", A::error, true},
             Case{"syncing beside a draft", {"syncing", "draft"}, {false, false}, "Todo Proposals", "syncing",
                  A::primary, true},
         }) {
        store_.clear();
        for (qsizetype i = 0; i < c.statuses.size(); ++i) {
            TodoItem item = add(QStringLiteral("item %1").arg(i), i, c.statuses[i]);
            if (c.completed[i]) {
                TodoItem::Changes done;
                done.completed = true;
                store_.updateItemDetails(item.id, done);
            }
        }
        const TodoCardHeader header = TodoCardHeader::of(store_);
        EXPECT_EQ(header.title, c.title) << c.name;
        EXPECT_EQ(header.badge, c.badge) << c.name;
        EXPECT_EQ(header.accent, c.accent) << c.name;
        EXPECT_EQ(header.showConfirmAll, c.confirmAll) << c.name;
    }
}

TEST_F(TodoCard, ConfirmWithSyncThatSucceedsAndFails) {
    TodoListCard card(store_);
    framework::testing::render(&card, QSize(520, 0));
    const TodoItem later = add(QStringLiteral("第二"), 2);
    const TodoItem first = add(QStringLiteral("第一"), 1);
    settle();
    ASSERT_EQ(card.shownItems().size(), 2);
    EXPECT_EQ(card.shownItems()[0].content, QStringLiteral("第一")) << "rows follow `order`";

    store_.setUserTaskSync(syncFails);
    auto* row = card.findChild<QWidget*>(QStringLiteral("item:") + first.id);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("confirm")), Qt::LeftButton);
    settle();
    EXPECT_EQ(store_.findItem(first.id).status, QStringLiteral("syncFailed"));
    EXPECT_EQ(card.header().badge, QStringLiteral("sync failed"));
    EXPECT_EQ(card.header().title, QStringLiteral("Todo Proposals"));
    auto* retry = card.findChild<QWidget*>(QStringLiteral("item:") + first.id)->findChild<QWidget*>(QStringLiteral("confirm"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->toolTip(), QStringLiteral("重试同步"));

    store_.setUserTaskSync(syncSucceeds);
    QTest::mouseClick(retry, Qt::LeftButton);
    settle();
    const TodoItem synced = store_.findItem(first.id);
    EXPECT_EQ(synced.status, QStringLiteral("confirmed"));
    EXPECT_EQ(synced.metadata["businessTaskId"], 77);
    EXPECT_EQ(card.header().badge, QStringLiteral("1 draft"));

    card.confirmAll();
    settle();
    EXPECT_EQ(store_.findItem(later.id).status, QStringLiteral("confirmed"));
    EXPECT_EQ(card.header().badge, QStringLiteral("0 / 2 done"));
}

TEST_F(TodoCard, TickDismissAndSyncingRow) {
    TodoListCard card(store_);
    framework::testing::render(&card, QSize(520, 0));
    const TodoItem draft = add(QStringLiteral("草稿"), 1);
    const TodoItem syncing = add(QStringLiteral("同步中的"), 2, QStringLiteral("syncing"));
    settle();
    card.toggleCompleted(draft.id);
    settle();
    EXPECT_TRUE(store_.findItem(draft.id).completed);
    EXPECT_EQ(store_.findItem(draft.id).status, QStringLiteral("confirmed")) << "ticking a draft confirms it locally";

    auto* row = card.findChild<QWidget*>(QStringLiteral("item:") + syncing.id);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->findChild<QWidget*>(QStringLiteral("syncing")), nullptr);
    EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("confirm")), nullptr);
    EXPECT_EQ(card.openEditDialog(syncing.id), nullptr) << "no editing while syncing";
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("dismiss")), Qt::LeftButton);
    settle();
    EXPECT_EQ(store_.findItem(syncing.id).status, QStringLiteral("dismissed"));
    EXPECT_EQ(card.shownItems().size(), 1);
}

TEST_F(TodoCard, EditDialogSavesThroughTheStore) {
    QWidget window;
    window.resize(600, 500);
    auto* card = new TodoListCard(store_, &window);
    window.show();
    TodoListStore::NewItem details;
    details.description = QStringLiteral("旧描述");
    details.priority = QStringLiteral("high");
    details.dueAt = parseTodoTime(QStringLiteral("2026-03-05T09:05:00"));
    const TodoItem item = store_.addDetailedItem(QStringLiteral("旧标题"), details);
    settle();

    TodoEditDialog* dialog = card->openEditDialog(item.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleField()->text(), QStringLiteral("旧标题"));
    dialog->titleField()->setText(QStringLiteral("  新标题 "));
    dialog->descriptionField()->setPlainText(QStringLiteral("   "));
    dialog->timeField()->setText(QStringLiteral("tomorrow"));
    dialog->priorityField()->setText(QString());
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("save")), Qt::LeftButton);
    settle();
    const TodoItem saved = store_.findItem(item.id);
    EXPECT_EQ(saved.content, QStringLiteral("新标题"));
    EXPECT_FALSE(saved.description);
    EXPECT_EQ(saved.dueAt, item.dueAt) << "a time that does not parse keeps the old one";
    EXPECT_FALSE(saved.priority);
    EXPECT_EQ(saved.status, QStringLiteral("confirmed")) << "saving a draft confirms it";
    EXPECT_TRUE(framework::ModalOverlay::openOver(&window).isEmpty());

    EXPECT_FALSE(todoEditChanges(saved, {QStringLiteral("  "), {}, {}, {}}));
    const auto cleared = todoEditChanges(saved, {QStringLiteral("t"), {}, {}, QStringLiteral(" low ")});
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->clearDueAt);
    EXPECT_EQ(cleared->priority, QStringLiteral("low"));
    EXPECT_FALSE(cleared->status) << "only a draft is confirmed by a save";
    EXPECT_EQ(formatTodoDateTime(*parseTodoTime(QStringLiteral("2026-03-05T09:05:00"))), QStringLiteral("3/5 09:05"));
    EXPECT_EQ(formatTodoDateTime(*parseTodoTime(QStringLiteral("2026-11-25T21:40:00Z"))), QStringLiteral("11/25 21:40"));
}

}  // namespace
}  // namespace qd::tessary
