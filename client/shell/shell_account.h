#pragma once

#include "framework/core/observable.h"
#include "framework/models/navigation/side_bar_tiles.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::client {

// What the shell reads of the signed-in account and asks of it: the permission query, the
// permission filter of the sidebar tiles, and the footer's texts.
class ShellAccount {
public:
    virtual ~ShellAccount() = default;

    // The tiles the account may see, as the last filter left them.
    virtual const framework::Observable<QList<framework::SideBarTiles>>& sidebarTiles() const = 0;
    // Keeps the candidates the account may open, stores them as sidebarTiles() and returns them.
    virtual QList<framework::SideBarTiles> resetSidebarTileList(
        const QList<framework::SideBarTiles>& candidates) = 0;
    // The cached permissions when already loaded, else a request; fails with the request.
    virtual QCoro::Task<> queryMyPermission() = 0;
    virtual bool isCrvTestMerchant() const = 0;

    // Notifies when the avatar, the nickname or the user type may have changed.
    virtual const framework::ObservableBase& profileChanged() const = 0;
    virtual QString avatar() const = 0;
    virtual QString nickName() const = 0;
    virtual QString userTypeStr() const = 0;
};

}  // namespace qd::client
