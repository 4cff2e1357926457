#include "framework/data/network/chat_net.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/canonical_json.h"
#include "framework/core/log_info.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/socket_credentials.h"

#include <QPointer>

namespace qd::framework {

namespace {

constexpr int kEnterType = 1;
constexpr int kPlatformCode = 3;
constexpr qint64 kNoChat = -1;

QString jsonText(const Json& value) {
    return QString::fromUtf8(canonicalJson(value));
}

Json tokenJson(const std::optional<QString>& token) {
    return token ? Json(toStdString(*token)) : Json(nullptr);
}

void sendChatLog(const Json& content) {
    Application::emitEvent(QStringLiteral("sendLog"),
                           QVariant::fromValue(LogInfo{SlsLevel::Info, SlsEvent::Chat, jsonText(content)}));
}

}  // namespace

ChatNet::ChatNet(SocketClient& socket, SocketCredentials& credentials, Clock& clock, QObject* parent)
    : QObject(parent), socket_(socket), credentials_(credentials), clock_(clock) {}

ChatNet::~ChatNet() = default;

QCoro::Task<> ChatNet::join(int tableType, qint64 tplId, QString data, int modeType,
                            std::optional<QString> taskId, int productLine) {
    NetworkModule& network = socket_.module();
    if (network.isClosed()) {
        if (network.isCrowded()) {
            Application::emitEvent(QStringLiteral("toast"), QStringLiteral("连接已断开，请先重新连接"));
            co_return;
        }
        Application::emitEvent(QStringLiteral("toast"), QStringLiteral("服务连接中..."));
        QPointer<ChatNet> self(this);
        auto repeat = [self, tableType, tplId, data, modeType, taskId, productLine] {
            if (self) {
                detachSocketTask(self->join(tableType, tplId, data, modeType, taskId, productLine),
                                 QStringLiteral("chat join after reconnection"));
            }
        };
        co_await network.reconnect(std::move(repeat));
        co_return;
    }

    QPointer<ChatNet> self(this);
    const std::optional<QString> token = co_await credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["tableType"] = tableType;
    body["enterType"] = kEnterType;
    body["modeType"] = modeType;
    body["productLine"] = productLine;
    body["institute"] = "";
    body["platformCode"] = kPlatformCode;
    body["language"] = Config::languageType;
    body["tplId"] = tplId;
    body["chatId"] = kNoChat;
    if (taskId) {
        body["taskId"] = toStdString(*taskId);
    }
    body["data"] = toStdString(data);
    body["token"] = tokenJson(token);
    self->socket_.sendText(kNode, 0, kCmdJoin, jsonText(body));

    Json log = Json::object();
    log["node"] = kNode;
    log["cmd"] = kCmdJoin;
    log["tableType"] = tableType;
    log["enterType"] = kEnterType;
    log["modeType"] = modeType;
    log["productLine"] = productLine;
    log["institute"] = "";
    log["platformCode"] = kPlatformCode;
    log["language"] = Config::languageType;
    log["tplId"] = tplId;
    log["taskId"] = toStdString(taskId.value_or(QString()));
    log["data"] = toStdString(data);
    sendChatLog(log);

    self->startHeartbeat();
}

QCoro::Task<> ChatNet::userAction(QString type, QString text, Json data, qint64 nodeId, qint64 chatId) {
    if (type == QLatin1String("trigger_back")) {
        Application::emitEvent(QStringLiteral("clear_msg"));
    }
    QPointer<ChatNet> self(this);
    const std::optional<QString> token = co_await credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["type"] = toStdString(type);
    body["text"] = toStdString(text);
    body["data"] = data;
    body["nodeId"] = nodeId;
    body["chatId"] = chatId;
    body["token"] = tokenJson(token);
    self->socket_.sendText(kNode, self->chatNodeIP(), kCmdUserAction, jsonText(body));

    if (!type.contains(QLatin1String("speech"))) {
        Json log = Json::object();
        log["node"] = kNode;
        log["cmd"] = kCmdUserAction;
        log["type"] = toStdString(type);
        log["text"] = toStdString(text);
        log["data"] = std::move(data);
        log["nodeId"] = nodeId;
        log["chatId"] = chatId;
        sendChatLog(log);
    }
}

QCoro::Task<> ChatNet::flowAction(QString type, QString text, Json data) {
    QPointer<ChatNet> self(this);
    const std::optional<QString> token = co_await credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["type"] = toStdString(type);
    body["text"] = toStdString(text);
    body["data"] = data;
    body["chatId"] = kNoChat;
    body["token"] = tokenJson(token);
    self->socket_.sendText(kNode, self->chatNodeIP(), kCmdFlowAction, jsonText(body));

    if (!type.contains(QLatin1String("speech")) && !type.contains(QLatin1String("stream"))) {
        Application::emitEvent(QStringLiteral("checkRoomAlive"), QString());
        Json log = Json::object();
        log["node"] = kNode;
        log["cmd"] = kCmdFlowAction;
        log["type"] = toStdString(type);
        log["text"] = toStdString(text);
        log["data"] = std::move(data);
        log["chatId"] = kNoChat;
        sendChatLog(log);
    }
}

QCoro::Task<> ChatNet::resetCursor(qint64 nodeId, qint64 chatId) {
    QPointer<ChatNet> self(this);
    const std::optional<QString> token = co_await credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["nodeId"] = nodeId;
    body["chatId"] = chatId;
    body["token"] = tokenJson(token);
    self->socket_.sendText(kNode, self->chatNodeIP(), kCmdResetCursor, jsonText(body));
}

QCoro::Task<> ChatNet::leave() {
    QPointer<ChatNet> self(this);
    const std::optional<QString> token = co_await credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["token"] = tokenJson(token);
    body["chatId"] = kNoChat;
    body["force"] = false;
    self->socket_.sendText(kNode, self->chatNodeIP(), kCmdLeave, jsonText(body));

    Json log = Json::object();
    log["node"] = kNode;
    log["cmd"] = kCmdLeave;
    sendChatLog(log);
    self->stopHeartbeat();
}

void ChatNet::startHeartbeat() {
    if (socket_.module().isClosed()) {
        return;
    }
    // Assigning cancels the running timer: at most one heartbeat runs.
    heartbeat_ = clock_.callEvery(kHeartbeatMs, this, [this] { onHeartbeatTick(); });
}

void ChatNet::stopHeartbeat() {
    heartbeat_.cancel();
    heartbeatCounter_ = 0;
}

void ChatNet::onHeartbeatTick() {
    if (socket_.module().isClosed()) {
        return;
    }
    ++heartbeatCounter_;
    detachSocketTask(flowAction(QStringLiteral("chat_room_heart_beat"), QString(), Json("")),
                     QStringLiteral("chat heartbeat"));
}

std::optional<qint32> ChatNet::chatNodeIP() const {
    return socket_.module().chatNodeIP();
}

}  // namespace qd::framework
