#include "testing/flood_peer.h"

#include <QTimer>

#include <algorithm>

namespace qd::test {

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;
// Written only while less than this waits in the socket.
constexpr qint64 kMaxWaiting = 256 * 1024;

}  // namespace

FloodPeer::FloodPeer(Reply reply, QObject* parent)
    : QObject(parent), reply_(std::move(reply)), piece_(kPieceBytes, 'x') {
    server_.setHandler([this](const HttpRequest&, HttpResponder& responder) {
        ++requests_;
        HttpHeaderList headers{{"Content-Type", reply_.contentType}};
        if (reply_.announcedLength) {
            headers.append({"Content-Length", QByteArray::number(*reply_.announcedLength)});
        }
        responder.writeHead(reply_.status, headers);
        pump(responder, reply_.bodyBytes);
    });
}

void FloodPeer::pump(HttpResponder responder, qint64 remaining) {
    if (!responder.isActive()) {
        return;
    }
    while (remaining > 0 && responder.isActive() && responder.bytesToWrite() < kMaxWaiting) {
        const qint64 size = std::min<qint64>(remaining, piece_.size());
        responder.writeChunk(size == piece_.size() ? piece_ : piece_.left(size));
        sent_ += size;
        remaining -= size;
    }
    if (remaining == 0) {
        responder.end();
        return;
    }
    QTimer::singleShot(1, responder.context(), [this, responder, remaining] { pump(responder, remaining); });
}

}  // namespace qd::test
