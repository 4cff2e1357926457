#pragma once

#include "framework/core/clock.h"
#include "framework/core/json.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {

class SocketClient;
class SocketCredentials;

// The chat node (11): joins and leaves chat rooms, sends user actions, flow actions and cursor
// resets, and keeps the chat-room heartbeat (every 30 s while a room is joined). Every command
// carries the stored session token, read afresh each time; commands other than the join go to the
// chat node's learned address (1 when none is known).
//
// Operations complete when their frame was handed to the connection; a failure to hand it over
// reaches the caller. The socket client and the credentials must outlive the net.
class ChatNet : public QObject {
    Q_OBJECT

public:
    static constexpr int kNode = 11;
    static constexpr int kCmdJoin = 11110;
    static constexpr int kCmdUserAction = 11121;
    static constexpr int kCmdResetCursor = 11126;
    static constexpr int kCmdLeave = 11190;
    static constexpr int kCmdFlowAction = 11198;
    static constexpr int kHeartbeatMs = 30000;

    ChatNet(SocketClient& socket, SocketCredentials& credentials, Clock& clock = Clock::system(),
            QObject* parent = nullptr);
    ~ChatNet() override;

    // Joins a chat room and starts the heartbeat. While the connection is closed: when the session
    // was taken over elsewhere, only toasts "连接已断开，请先重新连接"; otherwise toasts
    // "服务连接中..." and reconnects, repeating this join (same arguments) once the backend has
    // accepted the new connection.
    QCoro::Task<> join(int tableType, qint64 tplId, QString data, int modeType, std::optional<QString> taskId,
                       int productLine = 0);

    // A "trigger_back" first emits "clear_msg". Logged unless the type contains "speech".
    QCoro::Task<> userAction(QString type, QString text, Json data, qint64 nodeId, qint64 chatId = -1);

    // Logged, with "checkRoomAlive" emitted, unless the type contains "speech" or "stream".
    QCoro::Task<> flowAction(QString type, QString text, Json data);

    QCoro::Task<> resetCursor(qint64 nodeId, qint64 chatId);

    // Sends the leave and stops the heartbeat.
    QCoro::Task<> leave();

    // Does nothing while the connection is closed; otherwise (re)starts the 30 s heartbeat, whose
    // ticks send the flow action "chat_room_heart_beat" while the connection is open.
    void startHeartbeat();
    void stopHeartbeat();

    bool isHeartbeatRunning() const { return heartbeat_.isActive(); }
    int heartbeatCounter() const { return heartbeatCounter_; }

private:
    void onHeartbeatTick();
    std::optional<qint32> chatNodeIP() const;

    SocketClient& socket_;
    SocketCredentials& credentials_;
    Clock& clock_;
    TimerHandle heartbeat_;
    int heartbeatCounter_ = 0;
};

}  // namespace qd::framework
