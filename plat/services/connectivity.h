#pragma once

#include "plat/platform_service.h"

#include <QList>
#include <QObject>

namespace qd::plat {

enum class ConnectivityKind { None, Wifi, Ethernet, Mobile, Vpn, Other };

// Network connectivity monitor: what kinds of link the machine has now, and a signal when that
// changes. A list holding only None means offline.
class Connectivity : public QObject, public PlatformService {
    Q_OBJECT
public:
    virtual QList<ConnectivityKind> current() const = 0;
    bool isOnline() const;
    // Begins reporting changes. A monitor may put off reading the link state (loading the system's
    // network back end) until this or the first current(); the application calls it once its
    // window has painted.
    virtual void startWatching() {}

signals:
    void changed(const QList<qd::plat::ConnectivityKind>& kinds);
};

}  // namespace qd::plat
