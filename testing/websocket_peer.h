#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>

#include <functional>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace qd::test {

// Stand-in for the backend's binary websocket service on 127.0.0.1 (plain ws, path "/websocket").
//
// Connections are numbered from 0 in the order they were accepted; the frames each one sent are
// kept in order. The peer does not decode frames: tests build and read the bytes. A connection
// to another path is closed at once with a policy-violation close code and not counted.
class WebSocketPeer : public QObject {
    Q_OBJECT

public:
    static constexpr auto kPath = "/websocket";

    // Frames to send back on the same connection, in order.
    using BinaryHandler = std::function<QList<QByteArray>(const QByteArray& frame, int connection)>;

    // Listens on 127.0.0.1 at `port` (0: the OS picks one); throws framework::Error when it cannot.
    explicit WebSocketPeer(quint16 port = 0, QObject* parent = nullptr);
    ~WebSocketPeer() override;

    quint16 port() const;
    // "ws://127.0.0.1:PORT/websocket"
    QUrl url() const;

    // Called for every binary frame received, after it has been recorded.
    void setBinaryHandler(BinaryHandler handler);
    // Frames sent to every new connection as soon as it is accepted.
    void setGreeting(const QList<QByteArray>& frames);

    int connectionCount() const;  // open now
    int totalConnections() const { return int(connections_.size()); }
    bool isOpen(int connection) const;

    QList<QByteArray> receivedBinary(int connection) const;
    // Every binary frame of every connection, in arrival order.
    QList<QByteArray> receivedBinary() const { return allBinary_; }
    QStringList receivedText(int connection) const;
    // Forgets every frame received so far, of all connections (a long-running peer keeps no history).
    void clearReceived();
    // The handshake request: its URL and header fields.
    QNetworkRequest handshake(int connection) const;
    // The close code the client sent, once the connection has ended.
    QWebSocketProtocol::CloseCode closeCode(int connection) const;

    // Return the number of connections the message went to; the one-connection forms return
    // whether it went out.
    int sendBinary(const QByteArray& frame);
    bool sendBinary(int connection, const QByteArray& frame);
    int sendText(const QString& text);
    bool sendText(int connection, const QString& text);

    // Aborts every open connection without a closing handshake.
    void dropConnections();
    // Closes every open connection with a closing handshake.
    void close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
               const QString& reason = {});

    // These run the event loop until the condition holds or the time is up.
    bool waitForConnectionCount(int open, int timeoutMs = 5000) const;
    bool waitForTotalConnections(int total, int timeoutMs = 5000) const;
    bool waitForBinary(int totalFrames, int timeoutMs = 5000) const;

signals:
    void clientConnected(int connection);
    void clientDisconnected(int connection);
    void binaryReceived(const QByteArray& frame);
    void textReceived(const QString& text);

private:
    struct Connection {
        QPointer<QWebSocket> socket;
        QNetworkRequest handshake;
        QList<QByteArray> binary;
        QStringList text;
        bool open = true;
        QWebSocketProtocol::CloseCode closeCode = QWebSocketProtocol::CloseCodeNormal;
    };

    void onNewConnection();
    void onBinary(int connection, const QByteArray& frame);
    void onDisconnected(int connection);
    const Connection* at(int connection) const;
    QWebSocket* openSocket(int connection) const;

    QWebSocketServer* server_;
    std::vector<Connection> connections_;
    QList<QByteArray> allBinary_;
    QList<QByteArray> greeting_;
    BinaryHandler handler_;
};

}  // namespace qd::test
