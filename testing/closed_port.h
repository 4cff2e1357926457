#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace qd::test {

// A loopback port nobody listens on (taken from the system, then released), for a backend that
// cannot be reached: connections to it are refused at once.
inline quint16 closedLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace qd::test
