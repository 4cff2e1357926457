#pragma once

#include "plat/services/connectivity.h"

namespace qd::plat {

// Connectivity from Qt's network information backend. Without a backend (no network manager on
// the machine) the link state is unknown and the machine is taken to be online, so that the
// application tries its requests instead of refusing them.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
public:
    NetworkConnectivity();
    QList<ConnectivityKind> current() const override;

private:
    bool hasBackend_ = false;
};

}  // namespace qd::plat
