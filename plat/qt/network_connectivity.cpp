#include "plat/qt/network_connectivity.h"

#include <QNetworkInformation>

namespace qd::plat {

NetworkConnectivity::NetworkConnectivity() {
    hasBackend_ = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (hasBackend_) {
        auto* info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { emit changed(current()); });
        connect(info, &QNetworkInformation::transportMediumChanged, this,
                [this] { emit changed(current()); });
    }
}

QList<ConnectivityKind> NetworkConnectivity::current() const {
    if (!hasBackend_) {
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
