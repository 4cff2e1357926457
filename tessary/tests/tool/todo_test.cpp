#include "framework/core/json_parse.h"
#include "tessary/core/tool/tools/todo_read_tool.h"
#include "tessary/core/tool/tools/todo_write_tool.h"
#include "tessary/stores/todo_list_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::runTask;

TodoTime at(int day, int hour) {
    return {QDateTime(QDate(2025, 3, day), QTime(hour, 30, 5)), 0};
}

struct Fixture {
    std::shared_ptr<TodoListStore> store = std::make_shared<TodoListStore>();
    TodoReadTool read{store};
    TodoWriteTool write{store};

    Fixture() { store->setNow([] { return at(1, 9); }); }
    ToolExecutionResult run(ToolDefinition& tool, const Json& params) {
        return runTask(tool.execute(params, ToolContext{}));
    }
};

TEST(TodoListStore, CapMakesRoomFromTheOldestDismissedItem) {
    TodoListStore store;
    int minute = 0;
    store.setNow([&minute] { return TodoTime{QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs(60 * minute++), 0}; });
    for (int i = 0; i < TodoListStore::maxItems; ++i) {
        store.addDetailedItem(QStringLiteral("t%1").arg(i));
    }
    EXPECT_THROW(store.addDetailedItem("full"), TodoException);
    store.dismissItem(store.items().get()[7].id);
    store.dismissItem(store.items().get()[3].id);
    const TodoItem added = store.addDetailedItem("room");
    EXPECT_EQ(store.items().get().size(), TodoListStore::maxItems);
    EXPECT_EQ(store.items().get().last().id, added.id);
    // t3 was the older of the two dismissed items.
    EXPECT_EQ(store.items().get()[3].content, "t4");
    EXPECT_EQ(store.items().get()[6].content, "t7");
    store.addDetailedItem("room too");
    EXPECT_EQ(store.items().get()[6].content, "t8");
    try {
        store.addDetailedItem("x");
        FAIL();
    } catch (const TodoException& error) {
        EXPECT_STREQ(error.what(), "Exception: Todo list is full (maximum 100 items)");
    }
}

TEST(TodoListStore, OrdersCompletionClearingAndText) {
    Fixture f;
    TodoListStore& store = *f.store;
    const TodoItem a = store.addDetailedItem("a");
    const TodoItem b = store.addDetailedItem("b", {.description = QStringLiteral("details"),
                                                   .dueAt = at(2, 10),
                                                   .metadata = Json::object(),
                                                   .order = std::nullopt,
                                                   .priority = std::nullopt});
    store.dismissItem(a.id);
    EXPECT_EQ(store.addDetailedItem("c").order, 2) << "dismissed items count for the order";
    TodoListStore::Update done;
    done.completed = true;
    store.updateItemDetails(b.id, done);
    store.setNow([] { return at(3, 11); });
    store.updateItemDetails(b.id, done);
    EXPECT_EQ(store.findItem(b.id).completedAt, at(3, 11)) << "completing again moves the time";
    EXPECT_EQ(store.formatItems(), "Todo List (2 items):\n\n[x] ✓ b\n    details\n    Due: 2025-03-02T10:30:05.000\n"
                                   "    Completed: 2025-03-03 11:30:05.000\n\n[ ]   c");
    TodoListStore::Update clearing;
    clearing.description = QStringLiteral("kept?");
    clearing.clearDescription = true;
    clearing.completed = false;
    store.updateItemDetails(b.id, clearing);
    EXPECT_FALSE(store.findItem(b.id).description.has_value()) << "a clear flag wins";
    EXPECT_FALSE(store.findItem(b.id).completedAt.has_value());
    store.updateItemDetails(b.id, done);
    store.dismissItem(b.id);
    store.clearCompleted();
    EXPECT_EQ(store.items().get().size(), 2) << "a completed dismissed item goes too";
    EXPECT_EQ(store.formatItems(false), "Todo List (1 items):\n\n[ ]   c");
    store.clear();
    EXPECT_EQ(store.formatItems(), "No todo items.");
}

TEST(TodoListStore, JsonFormAndIsoTimes) {
    Fixture f;
    const TodoItem item = f.store->addDetailedItem("x");
    std::vector<std::string> keys;
    const Json json = item.toJson();
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "content", "completed", "order", "createdAt", "status"}));
    EXPECT_EQ(parseTodoTime("2025-03-01")->isoText(), "2025-03-01T00:00:00.000");
    EXPECT_EQ(parseTodoTime("2025-03-01T09:30:05.123456Z")->isoText(), "2025-03-01T09:30:05.123456Z");
    EXPECT_EQ(parseTodoTime("20250301 0930+0100")->isoText(), "2025-03-01T08:30:00.000Z");
    EXPECT_FALSE(parseTodoTime(" 2025-03-01").has_value());
    EXPECT_FALSE(parseTodoTime("2025-13-01").has_value());
}

TEST(TodoListStore, ConfirmationWithAndWithoutSync) {
    Fixture f;
    TodoListStore& store = *f.store;
    const TodoItem local = store.addDetailedItem("local");
    runTask(store.confirmItem(local.id));
    EXPECT_EQ(store.findItem(local.id).status, "confirmed");
    EXPECT_EQ(store.findItem(local.id).metadata["syncState"], "local_only");

    QList<QString> seenStatus;
    bool fail = true;
    store.setUserTaskSync([&](TodoItem item) -> QCoro::Task<TodoItemSyncResult> {
        seenStatus.append(item.status);
        if (fail) {
            throw std::runtime_error("Bad state: backend down");
        }
        co_return TodoItemSyncResult{77, Json{{"syncedUserId", 42}}};
    });
    const TodoItem synced = store.addDetailedItem("synced");
    runTask(store.confirmItem(synced.id));
    EXPECT_EQ(store.findItem(synced.id).status, "syncFailed");
    EXPECT_EQ(store.findItem(synced.id).metadata["syncState"], "failed");
    EXPECT_EQ(store.findItem(synced.id).metadata["syncError"], "Bad state: backend down");
    fail = false;
    runTask(store.confirmAllDrafts());
    EXPECT_EQ(seenStatus, (QList<QString>{"syncing", "syncing"}));
    const TodoItem after = store.findItem(synced.id);
    EXPECT_EQ(after.status, "confirmed");
    EXPECT_EQ(after.metadata["syncState"], "synced");
    EXPECT_EQ(after.metadata["businessTaskId"], 77);
    EXPECT_EQ(after.metadata["syncedUserId"], 42);
    EXPECT_THROW(runTask(store.confirmItem("missing")), TodoException);
}

TEST(TodoTools, ParameterChecks) {
    Fixture f;
    const struct {
        const char* name;
        const ToolDefinition& tool;
        Json params;
        bool valid;
    } cases[] = {
        {"read empty", f.read, Json::object(), true},
        {"read null includeCompleted", f.read, Json{{"includeCompleted", nullptr}}, false},
        {"read format xml", f.read, Json{{"format", "xml"}}, false},
        {"add", f.write, Json{{"action", "add"}, {"content", " x "}}, true},
        {"add blank", f.write, Json{{"action", "add"}, {"content", "   "}}, false},
        {"update without id", f.write, Json{{"action", "update"}}, false},
        {"completed as text", f.write, Json{{"action", "update"}, {"id", "a"}, {"completed", "true"}}, false},
        {"order null", f.write, Json{{"action", "add"}, {"content", "x"}, {"order", nullptr}}, false},
        {"due date", f.write, Json{{"action", "add"}, {"content", "x"}, {"dueAt", "2025-03-01"}}, true},
        {"due empty", f.write, Json{{"action", "add"}, {"content", "x"}, {"dueAt", ""}}, true},
        {"due leading space", f.write, Json{{"action", "add"}, {"content", "x"}, {"dueAt", " 2025-03-01"}}, false},
        {"empty operations", f.write, Json{{"action", "clear"}, {"operations", Json::array()}}, false},
        {"operations not a list", f.write, Json{{"action", "clear"}, {"operations", "x"}}, false},
        {"operations win", f.write,
         Json{{"action", "bogus"}, {"operations", Json::array({Json{{"action", "clear"}}})}}, true},
        {"no action", f.write, Json::object(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.tool.validateParameters(c.params), c.valid) << c.name;
    }
}

TEST(TodoTools, SingleOperationsAndTheirMetadata) {
    Fixture f;
    const auto added = f.run(f.write, Json{{"action", "add"},
                                           {"content", " 复诊 "},
                                           {"description", "  带报告 "},
                                           {"dueAt", "2025-03-02"},
                                           {"ownerId", 42.7},
                                           {"ownerType", "patientSelf"},
                                           {"clientRequestId", Json{{"k", 1}}}});
    EXPECT_EQ(added.title, "Todo Item Added");
    EXPECT_EQ(added.output, "Added todo item:\n\n[ ]  复诊 ");
    const Json& meta = added.metadata.extra;
    EXPECT_EQ(meta["kind"], "todo");
    EXPECT_EQ(meta["operationMode"], "single");
    EXPECT_EQ(meta["requiresUserConfirmation"], true);
    EXPECT_EQ(meta["syncState"], "draft");
    EXPECT_EQ(meta["description"], "带报告");
    EXPECT_EQ(meta["dueAt"], "2025-03-02T00:00:00.000");
    EXPECT_EQ(meta["item_count"], 1);
    const QString id = QString::fromStdString(meta["id"].get<std::string>());
    EXPECT_EQ(meta["createdDraftIds"], Json::array({id.toStdString()}));
    EXPECT_EQ(f.store->findItem(id).metadata.dump(),
              R"({"source":"todowrite","ownerId":42,"ownerType":"patientSelf","clientRequestId":{"k":1}})");
    EXPECT_FALSE(added.isError());

    const auto updated = f.run(f.write, Json{{"action", "update"}, {"id", id.toStdString()}, {"completed", true},
                                             {"description", "  "}});
    EXPECT_EQ(updated.output, "Updated todo item:\n\n[x]  复诊 ");
    EXPECT_EQ(updated.metadata.extra["description"], "带报告") << "a blank description leaves it";

    f.store->addDetailedItem("second");
    f.store->dismissItem(f.store->addDetailedItem("dismissed").id);
    const auto missing = f.run(f.write, Json{{"action", "update"}, {"id", "nope"}});
    EXPECT_EQ(missing.title, "TodoWrite Failed");
    EXPECT_EQ(missing.output, "Failed to write todo list: Exception: Todo item not found: nope");
    EXPECT_EQ(missing.metadata.extra["error"], "Exception: Todo item not found: nope");
    EXPECT_FALSE(missing.isError()) << "handed to the model as an ordinary answer";

    const auto deleted = f.run(f.write, Json{{"action", "delete"}, {"id", "unknown"}});
    EXPECT_EQ(deleted.output, "Deleted todo item: unknown");
    const auto cleared = f.run(f.write, Json{{"action", "clear"}});
    EXPECT_EQ(cleared.output, "Cleared all 2 todo items from the list");
    EXPECT_TRUE(f.store->items().get().isEmpty()) << "dismissed items go as well";
    EXPECT_EQ(f.run(f.write, Json{{"action", "fly"}}).title, "Invalid Action");
}

TEST(TodoTools, BatchReportsEachOperation) {
    Fixture f;
    const auto result = f.run(
        f.write, Json{{"operations", Json::array({Json{{"action", "add"}, {"content", "a"}},
                                                  Json{{"action", "update"}, {"id", "ghost"}, {"content", "b"}}})}});
    EXPECT_EQ(result.title, "Todo Batch Updated");
    EXPECT_TRUE(result.output.startsWith("Todo batch completed: 1 succeeded, 1 failed.\n\nTodo List (1 items):"));
    const Json& records = result.metadata.extra["results"];
    EXPECT_EQ(records[0]["success"], true);
    EXPECT_EQ(records[1].dump(),
              R"({"index":1,"action":"update","success":false,"error":"Exception: Todo item not found: ghost"})");
    EXPECT_EQ(result.metadata.extra["operationMode"], "batch");
    EXPECT_EQ(f.store->items().get()[0].metadata["batchIndex"], 0);
}

// Every control character is escaped, so the JSON always parses; the layout stays.
TEST(TodoTools, JsonOutputAlwaysParses) {
    Fixture f;
    EXPECT_EQ(f.run(f.read, Json{{"format", "json"}}).output,
              "{\n  \"item_count\": 0,\n  \"pending_count\": 0,\n  \"completed_count\": 0,\n  \"items\": [\n  ]\n}\n");
    const TodoItem item = f.store->addDetailedItem(QStringLiteral("say \"hi\"\nthen\x01\x1f\ttab\\"));
    const auto result = f.run(f.read, Json{{"format", "json"}});
    EXPECT_TRUE(result.output.contains(R"("content": "say \"hi\"\nthen\u0001\u001f\ttab\\",)"));
    const Json parsed = framework::parseJson(result.output.toStdString());
    ASSERT_TRUE(parsed.is_object()) << result.output.toStdString();
    EXPECT_EQ(parsed["items"][0]["content"], item.content.toStdString());
    EXPECT_EQ(result.title, "Todo List (1 items)");
    EXPECT_EQ(result.metadata.extra["format"], "json");
}

}  // namespace
}  // namespace qd::tessary
