#include "framework/data/network/gate_net.h"

#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/canonical_json.h"
#include "framework/core/log_info.h"
#include "framework/core/logging.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/socket_credentials.h"

#include <QPointer>

namespace qd::framework {

namespace {

constexpr int kPlatform = 3;

QString jsonText(const Json& value) {
    return QString::fromUtf8(canonicalJson(value));
}

}  // namespace

GateNet::GateNet(SocketClient& socket, SocketCredentials& credentials, Clock& clock, QObject* parent)
    : QObject(parent), socket_(socket), credentials_(credentials), clock_(clock) {
    connect(&socket_.module(), &NetworkModule::connectionAccepted, this, &GateNet::onConnectionAccepted);
}

GateNet::~GateNet() = default;

QCoro::Task<> GateNet::verify() {
    QPointer<GateNet> self(this);
    const qint64 userId = co_await credentials_.userId();
    if (!self) {
        co_return;
    }
    const std::optional<QString> token = co_await self->credentials_.authToken();
    if (!self) {
        co_return;
    }
    Json body = Json::object();
    body["userId"] = userId;
    body["token"] = token ? Json(toStdString(*token)) : Json(nullptr);
    body["platform"] = kPlatform;
    body["appCode"] = toStdString(Config::appCode);
    body["appId"] = Config::appId;
    self->socket_.sendText(kNode, 0, kCmdVerify, jsonText(body));

    Json log = Json::object();
    log["node"] = kNode;
    log["cmd"] = kCmdVerify;
    log["userId"] = userId;
    log["platform"] = kPlatform;
    log["appCode"] = toStdString(Config::appCode);
    log["appId"] = Config::appId;
    Application::emitEvent(QStringLiteral("sendLog"),
                           QVariant::fromValue(LogInfo{SlsLevel::Info, SlsEvent::Gate, jsonText(log)}));
}

void GateNet::startHeartbeat() {
    if (socket_.module().isClosed() || heartbeatStarted_) {
        return;
    }
    heartbeatStarted_ = true;
    sendHeartbeat();
    heartbeat_ = clock_.callEvery(kHeartbeatMs, this, [this] { onHeartbeatTick(); });
}

void GateNet::onConnectionAccepted() {
    detachSocketTask(verify(), QStringLiteral("gate verification"));
    startHeartbeat();
}

void GateNet::onHeartbeatTick() {
    if (socket_.module().isClosed()) {
        return;
    }
    ++heartbeatCounter_;
    sendHeartbeat();
}

void GateNet::sendHeartbeat() {
    // A timer tick has no caller to report to: the failure is logged (and "reconnected" emitted).
    try {
        socket_.sendText(kNode, 0, kCmdHeartbeat, QString::number(heartbeatCounter_));
    } catch (const Error& error) {
        qCWarning(lcFramework).noquote() << "gate heartbeat failed:" << error.message();
    }
}

}  // namespace qd::framework
