#pragma once

#include "testing/event_wait.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>

#include <memory>

namespace qd::test {

// A client that never goes through a proxy, whatever the environment says.
inline std::unique_ptr<QNetworkAccessManager> makeLoopbackClient() {
    auto client = std::make_unique<QNetworkAccessManager>();
    client->setProxy(QNetworkProxy::NoProxy);
    return client;
}

inline bool waitForFinished(QNetworkReply* reply, int timeoutMs = 5000) {
    return waitUntil([reply] { return reply->isFinished(); }, timeoutMs);
}

// Speaks raw bytes to a peer: sends `request` and collects what comes back until the peer closes
// the connection, `enough` holds, or the time is up.
struct RawExchange {
    QByteArray received;
    bool closedByPeer = false;
};

template <typename Enough>
RawExchange exchangeRaw(quint16 port, const QByteArray& request, Enough enough, int timeoutMs = 5000) {
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    RawExchange result;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { result.received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { result.closedByPeer = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs)) {
        return result;
    }
    socket.write(request);
    waitUntil([&] { return result.closedByPeer || enough(result.received); }, timeoutMs);
    socket.disconnect();
    socket.abort();
    return result;
}

inline RawExchange exchangeRawUntilClosed(quint16 port, const QByteArray& request, int timeoutMs = 5000) {
    return exchangeRaw(
        port, request, [](const QByteArray&) { return false; }, timeoutMs);
}

}  // namespace qd::test
