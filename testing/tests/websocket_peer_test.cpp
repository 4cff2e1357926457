#include "testing/websocket_peer.h"

#include "testing/event_wait.h"

#include <QNetworkProxy>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace qd::test {
namespace {

// A websocket client that records what it receives.
struct Client {
    QWebSocket socket;
    QList<QByteArray> binary;
    bool connected = false;
    bool disconnected = false;

    Client() {
        socket.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& f) { binary.append(f); });
        QObject::connect(&socket, &QWebSocket::connected, [this] { connected = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { disconnected = true; });
    }

    bool open(const QUrl& url) {
        connected = disconnected = false;
        socket.open(url);
        return waitUntil([this] { return connected || disconnected; }, 5000) && connected;
    }
};

// Frames here are opaque bytes with a zero byte inside, as real binary frames have.
const QByteArray kLogin("\x01\x00\x00\x00\x00\x00\x00\x03\xe9\x01{}", 12);
const QByteArray kAccepted("\x00\x00\x00\x01\x00\x00\x03\xe9", 8);

TEST(WebSocketPeer, UrlIsLoopbackWebsocketPath) {
    WebSocketPeer peer;
    EXPECT_EQ(peer.url().toString(), QStringLiteral("ws://127.0.0.1:%1/websocket").arg(peer.port()));
}

TEST(WebSocketPeer, BinaryRoundTripWithScriptedReply) {
    WebSocketPeer peer;
    peer.setGreeting({QByteArray("hello\0", 6)});
    peer.setBinaryHandler([](const QByteArray& frame, int) {
        return frame == kLogin ? QList<QByteArray>{kAccepted} : QList<QByteArray>{};
    });
    Client client;
    ASSERT_TRUE(client.open(peer.url()));
    ASSERT_TRUE(peer.waitForConnectionCount(1));

    client.socket.sendBinaryMessage("other");
    client.socket.sendBinaryMessage(kLogin);
    ASSERT_TRUE(waitUntil([&] { return client.binary.size() == 2; }, 5000));
    EXPECT_EQ(client.binary, (QList<QByteArray>{QByteArray("hello\0", 6), kAccepted}));
    EXPECT_EQ(peer.receivedBinary(0), (QList<QByteArray>{"other", kLogin}));
    EXPECT_EQ(peer.handshake(0).url().path(), "/websocket");
}

TEST(WebSocketPeer, ClearReceivedForgetsTheHistoryAndKeepsRecording) {
    WebSocketPeer peer;
    peer.setBinaryHandler([](const QByteArray& frame, int) { return QList<QByteArray>{frame}; });
    Client client;
    ASSERT_TRUE(client.open(peer.url()));
    client.socket.sendBinaryMessage(kLogin);
    client.socket.sendTextMessage(QStringLiteral("text"));
    ASSERT_TRUE(
        waitUntil([&] { return client.binary.size() == 1 && !peer.receivedText(0).isEmpty(); }, 5000));

    peer.clearReceived();
    EXPECT_TRUE(peer.receivedBinary().isEmpty());
    EXPECT_TRUE(peer.receivedBinary(0).isEmpty());
    EXPECT_TRUE(peer.receivedText(0).isEmpty());

    client.socket.sendBinaryMessage("next");
    ASSERT_TRUE(peer.waitForBinary(1));
    EXPECT_EQ(peer.receivedBinary(0), QList<QByteArray>{"next"});
}

// The client sees a dropped connection as a disconnect and can open a new one; each connection
// keeps its own record.
TEST(WebSocketPeer, DroppedConnectionIsSeenAndReconnectWorks) {
    WebSocketPeer peer;
    Client client;
    ASSERT_TRUE(client.open(peer.url()));
    client.socket.sendBinaryMessage("first");
    ASSERT_TRUE(peer.waitForBinary(1));

    peer.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return client.disconnected; }, 5000));
    EXPECT_TRUE(peer.waitForConnectionCount(0));
    EXPECT_FALSE(peer.isOpen(0));
    EXPECT_EQ(peer.sendBinary("nobody listens"), 0);

    ASSERT_TRUE(client.open(peer.url()));
    client.socket.sendBinaryMessage("second");
    ASSERT_TRUE(peer.waitForBinary(2));
    EXPECT_EQ(peer.totalConnections(), 2);
    EXPECT_EQ(peer.receivedBinary(0), QList<QByteArray>{"first"});
    EXPECT_EQ(peer.receivedBinary(1), QList<QByteArray>{"second"});
    EXPECT_EQ(peer.sendBinary("to the live one"), 1);
    ASSERT_TRUE(waitUntil([&] { return client.binary.size() == 1; }, 5000));
}

TEST(WebSocketPeer, CloseSendsTheCodeAndRecordsTheClients) {
    WebSocketPeer peer;
    Client client;
    ASSERT_TRUE(client.open(peer.url()));
    ASSERT_TRUE(peer.waitForConnectionCount(1));
    peer.close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("bye"));
    ASSERT_TRUE(waitUntil([&] { return client.disconnected; }, 5000));
    EXPECT_EQ(client.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    EXPECT_TRUE(peer.waitForConnectionCount(0));

    ASSERT_TRUE(client.open(peer.url()));
    client.socket.close(QWebSocketProtocol::CloseCodeNormal);
    ASSERT_TRUE(peer.waitForConnectionCount(0));
    EXPECT_EQ(peer.closeCode(1), QWebSocketProtocol::CloseCodeNormal);
}

TEST(WebSocketPeer, OtherPathIsRefused) {
    WebSocketPeer peer;
    Client client;
    QUrl wrong = peer.url();
    wrong.setPath("/ws");
    client.socket.open(wrong);
    ASSERT_TRUE(waitUntil([&] { return client.disconnected; }, 5000));
    EXPECT_EQ(client.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(peer.totalConnections(), 0);
}

}  // namespace
}  // namespace qd::test
