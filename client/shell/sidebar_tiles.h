#pragma once

#include "framework/models/navigation/side_bar_tiles.h"

#include <QList>
#include <QString>

namespace qd::client {

// The localised labels of the sidebar tiles (entries of the application's text tables).
struct SidebarLabels {
    QString home;
    QString project;
    QString subject;
    QString schedule;
    QString data;
    QString analysis;
    QString evaluator;
    QString device;
    QString permission;
    QString nearby;
};

// What decides which tile list the sidebar offers.
struct SidebarSelection {
    // The language store's edition code ("RES", "SCA", "QIZ").
    QString editionCode;
    // The account belongs to the makers' test merchant.
    bool testMerchant = false;
    // The internal network or its demonstration.
    bool internalNetwork = false;
};

// The candidate tiles before the permission filter: the research list of the test merchant, the
// internal or the external network for the edition "RES", the quiz list for every other code.
// A new list on every call.
QList<framework::SideBarTiles> getSidebarTileList(const SidebarLabels& labels,
                                                  const SidebarSelection& selection);
QList<framework::SideBarTiles> getZhSidebarTileList(const SidebarLabels& labels,
                                                    const SidebarSelection& selection);
QList<framework::SideBarTiles> getQizSidebarTileList(const SidebarLabels& labels);

}  // namespace qd::client
