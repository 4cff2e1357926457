#include "framework/data/network/train_net.h"

#include "framework/core/canonical_json.h"
#include "framework/core/json.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/socket_credentials.h"

#include <optional>

namespace qd::framework {

namespace {

constexpr int kTableType = 28;
constexpr int kEnterType = 1;
constexpr int kModeType = 3;
constexpr int kPlatformCode = 3;

}  // namespace

TrainNet::TrainNet(SocketClient& socket, SocketCredentials& credentials)
    : socket_(socket), credentials_(credentials) {}

QCoro::Task<> TrainNet::start(qint64 tplId, QString data) {
    // The net is a process-wide singleton with nothing of its own to guard after the read.
    SocketClient& socket = socket_;
    const std::optional<QString> token = co_await credentials_.authToken();
    Json body = Json::object();
    body["tableType"] = kTableType;
    body["enterType"] = kEnterType;
    body["modeType"] = kModeType;
    body["platformCode"] = kPlatformCode;
    body["tplId"] = tplId;
    body["data"] = toStdString(data);
    body["token"] = token ? Json(toStdString(*token)) : Json(nullptr);
    socket.sendText(kNode, 0, kCmdStart, QString::fromUtf8(canonicalJson(body)));
}

}  // namespace qd::framework
