#include "framework/config/endpoints.h"
#include "framework/core/application.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/network_module.h"
#include "framework/models/user_data/user_task.h"
#include "models/api/user_api.h"
#include "tessary/core/todo/kivo_todo_user_task_sync_service.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;
using test::RestGateway;
using test::RestReply;
using test::runTask;

// The user API on a REST gateway, posting the service's body to "/user/addUserTask".
class TodoSync : public ::testing::Test {
protected:
    TodoSync() : savedRest_(framework::Endpoints::baseUrl) { framework::Endpoints::baseUrl = gateway.baseUrl(); }
    ~TodoSync() override { framework::Endpoints::baseUrl = savedRest_; }

    KivoTodoUserTaskSyncService service(qint64 fallback) {
        KivoTodoUserTaskSyncService::Settings settings;
        settings.addUserTask = [this](Json body) { return user.addUserTask(std::move(body)); };
        settings.fallbackUserId = [fallback] { return fallback; };
        settings.productLine = 3;
        settings.sourceKivoId = QStringLiteral("kivo-1");
        settings.sourceSessionId = QStringLiteral("session-1");
        return KivoTodoUserTaskSyncService(std::move(settings));
    }

    RestGateway gateway;
    std::shared_ptr<test::HeldToken> tokens = std::make_shared<test::HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    models::UserApi user{dio};

private:
    QString savedRest_;
};

TEST_F(TodoSync, PostsTheTaskAndAsksListsToReload) {
    gateway.on("POST", "/user/addUserTask",
               RestReply::envelope(200, Json{{"id", 9001}, {"userId", 500}, {"text", "复诊"}}));
    int refreshes = 0;
    const framework::EventListener listener([&refreshes](const QVariant&) { ++refreshes; });
    framework::Application::eventBus().on(QStringLiteral("needRefreshTask"), listener);
    TodoListStore store;
    const auto sync = service(500);
    store.setUserTaskSync([&sync](TodoItem item) { return sync.syncTodoItem(std::move(item)); });
    TodoListStore::NewItem details;
    details.dueAt = TodoTime{QDateTime::fromMSecsSinceEpoch(1'700'000'000'123), 0};
    const TodoItem item = store.addDetailedItem("复诊", details);
    runTask(store.confirmItem(item.id));
    ASSERT_EQ(gateway.requests("/user/addUserTask").size(), 1);
    EXPECT_EQ(gateway.requests("/user/addUserTask").first().json().dump(),
              R"({"userId":500,"text":"复诊","description":"","startTime":1700000000123,"deadlineTime":-1,)"
              R"("product":3,"source":"kivo","sourceKivoId":"kivo-1","sourceSessionId":"session-1","sourceTodoId":")" +
                  item.id.toStdString() + R"("})");
    const TodoItem confirmed = store.findItem(item.id);
    EXPECT_EQ(confirmed.status, "confirmed");
    EXPECT_EQ(confirmed.metadata["businessTaskId"], 9001);
    EXPECT_EQ(confirmed.metadata["syncedUserId"], 500);
    EXPECT_EQ(confirmed.metadata["syncedProductLine"], 3);
    EXPECT_EQ(refreshes, 1);
    framework::Application::eventBus().off(QStringLiteral("needRefreshTask"), listener);
}

// A model-written owner is only used when the confirmation showed that same owner.
TEST_F(TodoSync, OwnerOnlyWhenTheUserSawIt) {
    const auto sync = service(500);
    const auto target = [&sync](Json metadata) {
        TodoItem item;
        item.metadata = std::move(metadata);
        return sync.resolveTargetUserId(item);
    };
    EXPECT_EQ(target(Json{{"ownerId", 42}, {"confirmedOwnerId", 42}}), 42);
    EXPECT_EQ(target(Json{{"ownerId", "42"}, {"confirmedOwnerId", 42}}), 42);
    EXPECT_EQ(target(Json{{"ownerId", 42}}), 500) << "never shown to the user";
    EXPECT_EQ(target(Json{{"ownerId", 42}, {"confirmedOwnerId", 43}}), 500);
    EXPECT_EQ(target(Json{{"ownerId", 0}, {"confirmedOwnerId", 0}}), 500);
    EXPECT_EQ(target(Json{{"ownerId", -4}, {"confirmedOwnerId", -4}}), 500);
    EXPECT_EQ(target(Json{{"ownerId", "abc"}}), 500);
}

TEST_F(TodoSync, NoTargetSendsNothing) {
    TodoListStore store;
    const auto sync = service(0);
    store.setUserTaskSync([&sync](TodoItem item) { return sync.syncTodoItem(std::move(item)); });
    const TodoItem item = store.addDetailedItem("x");
    runTask(store.confirmItem(item.id));
    EXPECT_EQ(store.findItem(item.id).status, "syncFailed");
    EXPECT_EQ(store.findItem(item.id).metadata["syncError"], "Bad state: Cannot sync todo without a valid target userId.");
    EXPECT_EQ(gateway.requests().size(), 0);
    const Json body = sync.requestBody(item, 7, 1234);
    EXPECT_EQ(body["startTime"], 1234) << "no due time: now";
}

// The stand-in backend refuses users the account may not address: the trial account is a member of
// project 71 (subject 5001) but not of project 72 (subject 5003).
TEST(TodoSyncStandIn, ASubjectOutsideTheAccountsProjectsIsRefused) {
    const QString savedRest = framework::Endpoints::baseUrl;
    QTemporaryDir dir;
    test::FakeClock clock;
    test::StandInSettings settings;
    settings.clock = &clock;
    settings.passwordIterations = 1000;
    RestGateway gateway;
    framework::Endpoints::baseUrl = gateway.baseUrl();
    test::StandInBackend backend(settings, dir.filePath(QStringLiteral("stand-in.json")));
    backend.install(gateway);
    auto tokens = std::make_shared<test::HeldToken>();
    auto dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<test::DiscardedLog>()));
    framework::AuthApiSettings apiSettings;
    apiSettings.refreshSignSalt = settings.refreshSignSalt;
    tokens->token = runTask(framework::AuthApi(dio, apiSettings)
                                .loginByPwd(QStringLiteral("13800000002"), settings.samplePassword, 100, true, {}, {}))
                        .token;
    models::UserApi user{dio};
    TodoListStore store;
    KivoTodoUserTaskSyncService::Settings syncSettings;
    syncSettings.addUserTask = [&user](Json body) { return user.addUserTask(std::move(body)); };
    syncSettings.fallbackUserId = [] { return qint64(5001); };
    KivoTodoUserTaskSyncService own(syncSettings);
    store.setUserTaskSync([&own](TodoItem item) { return own.syncTodoItem(std::move(item)); });
    const TodoItem mine = store.addDetailedItem("own subject");
    runTask(store.confirmItem(mine.id));
    EXPECT_EQ(store.findItem(mine.id).status, "confirmed") << store.findItem(mine.id).metadata.dump();

    TodoListStore::NewItem foreign;
    foreign.metadata = Json{{"ownerId", 5003}};
    const TodoItem other = store.addDetailedItem("another project's subject", foreign);
    runTask(store.confirmItem(other.id, 5003));
    EXPECT_EQ(store.findItem(other.id).status, "syncFailed");
    EXPECT_TRUE(QString::fromStdString(store.findItem(other.id).metadata["syncError"].get<std::string>())
                    .contains(QStringLiteral("无权查看该被试的数据")))
        << store.findItem(other.id).metadata.dump();
    framework::Endpoints::baseUrl = savedRest;
}

}  // namespace
}  // namespace qd::tessary
