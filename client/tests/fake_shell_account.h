#pragma once

#include "client/shell/shell_account.h"
#include "framework/core/errors.h"

#include <QStringList>

namespace qd::client {

// The signed-in account as the shell sees it, with the authentication store's permission filter:
// a tile stays when its key is among `pages`, is one of the always-kept keys, or the merchant is
// the test merchant.
class FakeShellAccount final : public ShellAccount {
public:
    const framework::Observable<QList<framework::SideBarTiles>>& sidebarTiles() const override {
        return tiles;
    }
    QList<framework::SideBarTiles> resetSidebarTileList(
        const QList<framework::SideBarTiles>& candidates) override {
        static const QStringList alwaysKept{"dashboard", "project", "solution",      "subject",
                                            "data",      "device",  "creative-bench"};
        QList<framework::SideBarTiles> kept;
        for (const framework::SideBarTiles& tile : candidates) {
            if (pages.contains(tile.key) || alwaysKept.contains(tile.key) || testMerchant) {
                kept << tile;
            }
        }
        tiles.set(kept);
        return kept;
    }
    QCoro::Task<> queryMyPermission() override {
        ++queries;
        if (failQuery) {
            throw framework::Error("permission query failed");
        }
        co_return;
    }
    bool isCrvTestMerchant() const override { return testMerchant; }
    const framework::ObservableBase& profileChanged() const override { return profile; }
    QString avatar() const override { return avatarPath; }
    QString nickName() const override { return nick; }
    QString userTypeStr() const override { return userType; }

    framework::Observable<QList<framework::SideBarTiles>> tiles;
    framework::Observable<int> profile;
    QStringList pages;
    bool testMerchant = false;
    bool failQuery = false;
    int queries = 0;
    QString avatarPath;
    QString nick = QStringLiteral("佚名");
    QString userType = QStringLiteral("专家");
};

}  // namespace qd::client
