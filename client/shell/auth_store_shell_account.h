#pragma once

#include "client/shell/shell_account.h"

#include <memory>

namespace qd::framework {
class AuthStore;
}

namespace qd::client {

// The shell's view of the signed-in account, served by the authentication store.
class AuthStoreShellAccount final : public ShellAccount {
public:
    explicit AuthStoreShellAccount(std::shared_ptr<framework::AuthStore> store);

    const framework::Observable<QList<framework::SideBarTiles>>& sidebarTiles() const override;
    QList<framework::SideBarTiles> resetSidebarTileList(
        const QList<framework::SideBarTiles>& candidates) override;
    QCoro::Task<> queryMyPermission() override;
    bool isCrvTestMerchant() const override;
    const framework::ObservableBase& profileChanged() const override;
    QString avatar() const override;
    QString nickName() const override;
    QString userTypeStr() const override;

private:
    std::shared_ptr<framework::AuthStore> store_;
};

}  // namespace qd::client
