#pragma once

#include "plat/services/connectivity.h"

namespace qd::plat {

// Connectivity from Qt's network information backend. Without a backend (no network manager on
// the machine) the link state is unknown and the machine is taken to be online, so that the
// application tries its requests instead of refusing them. The back end (a plug-in that pulls in the
// desktop's D-Bus and GIO libraries) is loaded at startWatching() or the first current(), not when
// the monitor is made, so it stays out of the application's first frame.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
public:
    QList<ConnectivityKind> current() const override;
    void startWatching() override;

private:
    bool loadBackend() const;

    mutable bool loaded_ = false;
    mutable bool hasBackend_ = false;
};

}  // namespace qd::plat
