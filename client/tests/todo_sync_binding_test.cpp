#include "client/app/todo_sync_binding.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/core/locator.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "models/api/user_api.h"
#include "tessary/stores/todo_list_store.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/tests/standin_client.h"

#include <gtest/gtest.h>

namespace qd::client {
namespace {

using framework::Json;
using test::RestReply;
using test::runTask;

// A to-do list bound through the locator's user API, which posts to a REST gateway.
class TodoSyncBinding : public ::testing::Test {
protected:
    TodoSyncBinding() : savedRest_(framework::Endpoints::baseUrl) {
        framework::Endpoints::baseUrl = gateway.baseUrl();
    }
    ~TodoSyncBinding() override { framework::Endpoints::baseUrl = savedRest_; }

    test::RestGateway gateway;
    std::shared_ptr<test::HeldToken> tokens = std::make_shared<test::HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    framework::Locator locator;
    tessary::TodoListStore store;

private:
    QString savedRest_;
};

TEST_F(TodoSyncBinding, ConfirmedItemsBecomeUserTasksOfTheirShownOwner) {
    locator.registerSingleton(std::make_shared<models::UserApi>(dio));
    gateway.on("POST", "/user/addUserTask", RestReply::envelope(200, Json{{"id", 77}, {"userId", 42}}));
    ASSERT_TRUE(bindTodoUserTaskSync(store, locator, QStringLiteral("kivo-9"), QStringLiteral("session-9")));
    ASSERT_TRUE(store.hasUserTaskSync());

    // No account is signed in: an item without an owner the user saw has nobody to go to.
    const tessary::TodoItem lonely = store.addDetailedItem(QStringLiteral("随访"));
    runTask(store.confirmItem(lonely.id));
    EXPECT_EQ(store.findItem(lonely.id).status, "syncFailed");
    EXPECT_TRUE(gateway.requests("/user/addUserTask").isEmpty());

    tessary::TodoListStore::NewItem details;
    details.metadata = Json{{"ownerId", 42}, {"confirmedOwnerId", 42}};
    const tessary::TodoItem owned = store.addDetailedItem(QStringLiteral("复诊"), details);
    runTask(store.confirmItem(owned.id));
    ASSERT_EQ(gateway.requests("/user/addUserTask").size(), 1);
    const Json body = gateway.requests("/user/addUserTask").first().json();
    EXPECT_EQ(body["userId"], 42);
    EXPECT_EQ(body["product"], framework::Config::productLine);
    EXPECT_EQ(body["sourceKivoId"], "kivo-9");
    EXPECT_EQ(body["sourceSessionId"], "session-9");
    EXPECT_EQ(store.findItem(owned.id).status, "confirmed");
    EXPECT_EQ(store.findItem(owned.id).metadata["businessTaskId"], 77);
}

TEST_F(TodoSyncBinding, WithoutAUserApiConfirmationsStayLocal) {
    EXPECT_FALSE(bindTodoUserTaskSync(store, locator, QStringLiteral("kivo-9"), std::nullopt));
    EXPECT_FALSE(store.hasUserTaskSync());
}

}  // namespace
}  // namespace qd::client
