#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {

class SocketClient;
class SocketCredentials;

// The training node (12): starts a training session. The socket client and the credentials must
// outlive the net.
class TrainNet {
public:
    static constexpr int kNode = 12;
    static constexpr int kCmdStart = 12110;

    TrainNet(SocketClient& socket, SocketCredentials& credentials);

    // Sends command 12110 with `data` (a JSON text) and the stored token; completes when the frame
    // was handed to the connection.
    QCoro::Task<> start(qint64 tplId, QString data);

private:
    SocketClient& socket_;
    SocketCredentials& credentials_;
};

}  // namespace qd::framework
