#include "plat/qt/network_connectivity.h"

#include <QNetworkInformation>

namespace qd::plat {

bool NetworkConnectivity::loadBackend() const {
    if (loaded_) {
        return hasBackend_;
    }
    loaded_ = true;
    hasBackend_ = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (hasBackend_) {
        auto* self = const_cast<NetworkConnectivity*>(this);
        auto* info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, self,
                [self] { emit self->changed(self->current()); });
        connect(info, &QNetworkInformation::transportMediumChanged, self,
                [self] { emit self->changed(self->current()); });
    }
    return hasBackend_;
}

void NetworkConnectivity::startWatching() {
    loadBackend();
}

QList<ConnectivityKind> NetworkConnectivity::current() const {
    if (!loadBackend()) {
        return {ConnectivityKind::Other};
    }
    auto* info = QNetworkInformation::instance();
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
        return {ConnectivityKind::None};
    }
    switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi:
            return {ConnectivityKind::Wifi};
        case QNetworkInformation::TransportMedium::Ethernet:
            return {ConnectivityKind::Ethernet};
        case QNetworkInformation::TransportMedium::Cellular:
            return {ConnectivityKind::Mobile};
        default:
            return {ConnectivityKind::Other};
    }
}

}  // namespace qd::plat
