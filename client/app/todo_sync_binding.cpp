#include "client/app/todo_sync_binding.h"

#include "client/logging.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/models/user_data/user_task.h"
#include "framework/stores/auth_store.h"
#include "models/api/user_api.h"
#include "tessary/core/todo/kivo_todo_user_task_sync_service.h"
#include "tessary/stores/todo_list_store.h"

namespace qd::client {

namespace {

QCoro::Task<framework::UserTask> addUserTask(std::weak_ptr<models::UserApi> users, framework::Json body) {
    const std::shared_ptr<models::UserApi> api = users.lock();
    if (!api) {
        throw framework::Error(QStringLiteral("The user API is no longer available"));
    }
    co_return co_await api->addUserTask(std::move(body));
}

QCoro::Task<tessary::TodoItemSyncResult> syncItem(
    std::shared_ptr<const tessary::KivoTodoUserTaskSyncService> service, tessary::TodoItem item) {
    co_return co_await service->syncTodoItem(std::move(item));
}

}  // namespace

bool bindTodoUserTaskSync(tessary::TodoListStore& store, framework::Locator& locator, QString sourceKivoId,
                          std::optional<QString> sourceSessionId, bool preferActiveClinicalUser) {
    if (!locator.isReady<models::UserApi>()) {
        qCWarning(lcClient) << "No user API: to-do confirmations stay local";
        return false;
    }
    tessary::KivoTodoUserTaskSyncService::Settings settings;
    settings.addUserTask = [users = std::weak_ptr(locator.get<models::UserApi>())](framework::Json body) {
        return addUserTask(users, std::move(body));
    };
    std::weak_ptr<framework::AuthStore> account;
    if (locator.isReady<framework::AuthStore>()) {
        account = locator.get<framework::AuthStore>();
    }
    // The signed-in account's user id, -1 while none is signed in.
    settings.fallbackUserId = [account]() -> qint64 {
        const std::shared_ptr<framework::AuthStore> auth = account.lock();
        if (!auth || !auth->userInfo().get()) {
            return -1;
        }
        return auth->userInfo().get()->userId;
    };
    settings.productLine = framework::Config::productLine;
    settings.sourceKivoId = std::move(sourceKivoId);
    settings.sourceSessionId = std::move(sourceSessionId);
    settings.preferActiveClinicalUser = preferActiveClinicalUser;
    const auto service = std::make_shared<const tessary::KivoTodoUserTaskSyncService>(std::move(settings));
    store.setUserTaskSync([service](tessary::TodoItem item) { return syncItem(service, std::move(item)); });
    return true;
}

}  // namespace qd::client
