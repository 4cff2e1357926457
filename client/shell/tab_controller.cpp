#include "client/shell/tab_controller.h"

#include "client/logging.h"
#include "client/shell/shell_account.h"
#include "framework/stores/app_store.h"

#include <QPointer>

#include <exception>

namespace qd::client {

TabController::TabController(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {}

void TabController::correctSelection() {
    framework::AppStore& store = *env_.appStore;
    store.setIsSmallScreen(false);
    const int index = store.tabIndex().get();
    const qsizetype count = env_.account->sidebarTiles().get().size();
    if (index < 0 || (count > 0 && index >= count)) {
        store.setTabIndex(0);
    }
}

void TabController::onTabChanged(int index) {
    env_.appStore->setTabIndex(index);
    const QList<framework::SideBarTiles>& accountTiles = env_.account->sidebarTiles().get();
    if (accountTiles.isEmpty() || index < 0 || index >= accountTiles.size()) {
        return;
    }
    env_.go(QLatin1Char('/') + accountTiles.at(index).key);
}

void TabController::refreshTiles() {
    const int selected = env_.appStore->tabIndex().get();
    tiles_.set(env_.account->resetSidebarTileList(getSidebarTileList(env_.labels(), env_.selection())));
    const qsizetype count = tiles_.get().size();
    if (count > 0 && (selected < 0 || selected >= count)) {
        onTabChanged(0);
    }
}

int TabController::highlightedIndex() const {
    const qsizetype count = tiles_.get().size();
    if (count == 0) {
        return 0;
    }
    return int(qBound(qsizetype(0), qsizetype(env_.appStore->tabIndex().get()), count - 1));
}

QCoro::Task<> TabController::loadPermissionsAndRefresh() {
    QPointer<TabController> self(this);
    try {
        co_await env_.account->queryMyPermission();
    } catch (const std::exception& e) {
        qCWarning(lcClient) << "permission query failed; the sidebar keeps its tiles:" << e.what();
        co_return;
    }
    if (self) {
        self->refreshTiles();
    }
}

}  // namespace qd::client
