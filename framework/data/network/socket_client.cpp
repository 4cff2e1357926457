#include "framework/data/network/socket_client.h"

#include "framework/core/application.h"
#include "framework/core/logging.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_frame.h"

#include <exception>

namespace qd::framework {

namespace {

constexpr qint32 kUnknownNodeIP = 1;

}  // namespace

struct SocketClient::Shared {
    QPointer<NetworkModule> module;
    QByteArray lastBody;
};

SocketClient::SocketClient(NetworkModule& module) : shared_(std::make_shared<Shared>()) {
    shared_->module = &module;
}

SocketClient::~SocketClient() = default;

NetworkModule& SocketClient::module() const {
    return *shared_->module;
}

void SocketClient::sendText(int node, std::optional<qint32> nodeIP, qint32 cmd, const QString& text) {
    NetworkModule& network = module();
    const qint32 address = nodeIP.value_or(kUnknownNodeIP);
    if (network.isClosed()) {
        qCDebug(lcFramework) << "websocket: socket is closed, dropped node" << node << "nodeIP" << address
                             << "cmd" << cmd;
        return;
    }
    // Only the header: texts carry tokens and patient data.
    qCDebug(lcFramework) << "websocket: send node" << node << "nodeIP" << address << "cmd" << cmd;
    try {
        QByteArray frame = OutgoingFrame::encode(node, address, cmd, text.toUtf8());
        shared_->lastBody = frame;
        network.add(frame);
    } catch (const Error& error) {
        qCWarning(lcFramework).noquote()
            << "websocket: send failed, node" << node << "cmd" << cmd << ":" << error.message();
        const std::weak_ptr<Shared> weak = shared_;
        SocketResend resend{[weak] {
            const std::shared_ptr<Shared> shared = weak.lock();
            if (!shared || !shared->module || shared->lastBody.isEmpty()) {
                return;
            }
            try {
                shared->module->add(shared->lastBody);
            } catch (const Error& failure) {
                qCWarning(lcFramework).noquote() << "websocket: resend failed:" << failure.message();
            }
        }};
        Application::emitEvent(QStringLiteral("reconnected"), QVariant::fromValue(resend));
        throw;
    }
}

void SocketClient::connect() {
    NetworkModule& network = module();
    if (network.isClosed()) {
        network.provideWebSocket();
    }
}

void SocketClient::onConnected() {
    if (!shared_->lastBody.isEmpty()) {
        module().add(shared_->lastBody);
    }
}

QByteArray SocketClient::lastBody() const {
    return shared_->lastBody;
}

namespace {

QCoro::Task<> runLogged(QCoro::Task<> task, QString what) {
    try {
        co_await std::move(task);
    } catch (const Error& error) {
        qCWarning(lcFramework).noquote() << what << "failed:" << error.message();
    } catch (const std::exception& error) {
        qCWarning(lcFramework).noquote() << what << "failed:" << error.what();
    }
}

}  // namespace

void detachSocketTask(QCoro::Task<> task, QString what) {
    // Detached on purpose: the task runs to completion on its own.
    runLogged(std::move(task), std::move(what));
}

}  // namespace qd::framework
