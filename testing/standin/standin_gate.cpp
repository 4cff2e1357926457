#include "testing/standin/standin_gate.h"

#include "framework/core/json.h"
#include "framework/core/json_parse.h"
#include "framework/data/network/gate_net.h"
#include "testing/standin/standin_backend.h"
#include "testing/websocket_peer.h"

#include <QtEndian>

namespace qd::test {

namespace {

using framework::GateNet;

// The client's frame: node (1 byte), nodeIP, cmd (4 bytes each), type (1 byte), length (4 bytes),
// body.
constexpr qsizetype kClientHeaderSize = 14;

void appendInt32(QByteArray& out, qint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

qint32 int32At(const QByteArray& in, qsizetype at) {
    return qFromBigEndian<qint32>(in.constData() + at);
}

}  // namespace

StandInGate::StandInGate(WebSocketPeer& peer, const StandInBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend) {
    peer.setGreeting({serverFrame(GateNet::kNode, kCmdAccepted, {})});
    peer.setBinaryHandler([this](const QByteArray& frame, int) { return answer(frame); });
}

QByteArray StandInGate::serverFrame(int node, int cmd, const QByteArray& body, int error) {
    QByteArray out;
    appendInt32(out, node);
    appendInt32(out, cmd);
    appendInt32(out, 0);
    appendInt32(out, error);
    if (error <= 0) {
        appendInt32(out, 1);
        appendInt32(out, qint32(body.size()));
        out.append(body);
    }
    return out;
}

QList<QByteArray> StandInGate::answer(const QByteArray& frame) {
    if (frame.size() < kClientHeaderSize) {
        return {};
    }
    const int node = qint8(frame.at(0));
    const qint32 cmd = int32At(frame, 5);
    const qint32 length = int32At(frame, 10);
    if (node != GateNet::kNode || length < 0 || length > frame.size() - kClientHeaderSize) {
        return {};
    }
    const QByteArray body = frame.mid(kClientHeaderSize, length);
    if (cmd == GateNet::kCmdHeartbeat) {
        return {serverFrame(GateNet::kNode, GateNet::kCmdHeartbeat, body)};
    }
    if (cmd != GateNet::kCmdVerify) {
        return {};
    }
    const framework::Json json = framework::parseJson(QByteArrayView(body));
    qint64 userId = -1;
    QString token;
    if (json.is_object()) {
        if (const auto id = json.find("userId"); id != json.end() && id->is_number_integer()) {
            userId = id->get<qint64>();
        }
        if (const auto text = json.find("token"); text != json.end() && text->is_string()) {
            token = framework::toQString(text->get<std::string>());
        }
    }
    const auto account = backend_.accountForToken(token);
    const bool accepted = account && account->userId == userId;
    emit verified(userId, accepted);
    if (!accepted) {
        return {serverFrame(GateNet::kNode, GateNet::kCmdVerify, {}, kErrorUnauthorised)};
    }
    return {serverFrame(GateNet::kNode, GateNet::kCmdVerify,
                        QByteArray::fromStdString(framework::Json{{"userId", userId}}.dump()))};
}

}  // namespace qd::test
