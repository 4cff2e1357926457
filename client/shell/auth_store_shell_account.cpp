#include "client/shell/auth_store_shell_account.h"

#include "framework/stores/auth_store.h"

namespace qd::client {

AuthStoreShellAccount::AuthStoreShellAccount(std::shared_ptr<framework::AuthStore> store)
    : store_(std::move(store)) {}

const framework::Observable<QList<framework::SideBarTiles>>& AuthStoreShellAccount::sidebarTiles() const {
    return store_->sidebarTiles();
}

QList<framework::SideBarTiles> AuthStoreShellAccount::resetSidebarTileList(
    const QList<framework::SideBarTiles>& candidates) {
    return store_->resetSidebarTileList(candidates);
}

QCoro::Task<> AuthStoreShellAccount::queryMyPermission() {
    // The store outlives the shell (a process-wide service); keep it alive across the wait anyway.
    const std::shared_ptr<framework::AuthStore> store = store_;
    co_await store->queryMyPermission();
}

bool AuthStoreShellAccount::isCrvTestMerchant() const {
    return store_->isCrvTestMerchant();
}

const framework::ObservableBase& AuthStoreShellAccount::profileChanged() const {
    return store_->userInfo();
}

QString AuthStoreShellAccount::avatar() const {
    return store_->avatar();
}

QString AuthStoreShellAccount::nickName() const {
    return store_->nickName();
}

QString AuthStoreShellAccount::userTypeStr() const {
    return store_->userTypeStr();
}

}  // namespace qd::client
