#pragma once

#include "client/shell/sidebar_tiles.h"
#include "framework/core/observable.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qd::framework {
class AppStore;
}

namespace qd::client {

class ShellAccount;

// The logic of the tab screen and its sidebar, apart from their widgets: which tiles the sidebar
// shows, which one is highlighted, and where a tap goes. The selected tile is AppStore::tabIndex,
// which outlives the views.
class TabController : public QObject {
    Q_OBJECT

public:
    struct Environment {
        framework::AppStore* appStore = nullptr;
        ShellAccount* account = nullptr;
        // The current localisation table's tile labels.
        std::function<SidebarLabels()> labels;
        // Edition, merchant and network as they stand now.
        std::function<SidebarSelection()> selection;
        // Replaces the current location.
        std::function<void(const QString&)> go;
    };

    // Every member of `environment` must be set and outlive the controller.
    explicit TabController(Environment environment, QObject* parent = nullptr);

    framework::AppStore* appStore() const { return env_.appStore; }
    // The sidebar's tiles: empty until the first refresh.
    const framework::Observable<QList<framework::SideBarTiles>>& tiles() const { return tiles_; }

    // The tab screen's build: the window no longer counts as small, and a selected index below 0,
    // or past the account's tile list, becomes 0 (without navigating).
    void correctSelection();
    // A tap on tile `index`: selects it and, when it is one of the account's tiles, goes to its
    // page, also when it was selected already.
    void onTabChanged(int index);
    // Rebuilds the tiles from the candidates of the current edition through the account's
    // permission filter; when the selected index is outside the new list, the first tile is
    // selected and opened.
    void refreshTiles();
    // The tile to highlight: the selected index clamped to the tiles, 0 without tiles.
    int highlightedIndex() const;

    // After the sidebar's first frame: the permission query, then a refresh. A failed query is
    // logged and leaves the tiles as they were.
    QCoro::Task<> loadPermissionsAndRefresh();

private:
    Environment env_;
    framework::Observable<QList<framework::SideBarTiles>> tiles_;
};

}  // namespace qd::client
