#pragma once

// Helpers shared by the websocket tests: frames laid out by hand from the wire format (not with
// the codec under test), a recorder of bus events and the loopback set-up.

#include "framework/core/application.h"
#include "framework/core/log_info.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/socket_data.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/websocket_peer.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace qd::test::socket {

inline void appendInt32(QByteArray& out, qint32 value) {
    const auto u = quint32(value);
    out.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
}

inline qint32 readInt32(const QByteArray& in, int at) {
    const auto b = [&](int i) { return quint32(quint8(in.at(at + i))); };
    return qint32((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
}

// Backend to client: node, cmd, nodeIP, error (4 bytes each), then type and length unless the
// error is above 0, then the body.
inline QByteArray incoming(qint32 node, qint32 cmd, const QByteArray& body = {}, qint32 type = 1,
                           qint32 nodeIP = 0, qint32 error = 0) {
    QByteArray out;
    appendInt32(out, node);
    appendInt32(out, cmd);
    appendInt32(out, nodeIP);
    appendInt32(out, error);
    if (error <= 0) {
        appendInt32(out, type);
        appendInt32(out, qint32(body.size()));
        out.append(body);
    }
    return out;
}

inline QByteArray errorFrame(qint32 node, qint32 cmd, qint32 error) {
    return incoming(node, cmd, {}, 0, 0, error);
}

// Client to backend: node (1 byte), nodeIP, cmd (4 bytes each), type (1 byte), length, body.
struct SentFrame {
    int node = 0;
    qint32 nodeIP = 0;
    qint32 cmd = 0;
    int type = 0;
    qint32 length = 0;
    QByteArray body;
};

inline SentFrame readSent(const QByteArray& frame) {
    SentFrame sent;
    if (frame.size() < 14) {
        return sent;
    }
    sent.node = qint8(frame.at(0));
    sent.nodeIP = readInt32(frame, 1);
    sent.cmd = readInt32(frame, 5);
    sent.type = qint8(frame.at(9));
    sent.length = readInt32(frame, 10);
    sent.body = frame.mid(14);
    return sent;
}

// Records bus events of the given names (as additional listeners) until destroyed.
class BusRecorder {
public:
    struct Event {
        QString name;
        QVariant argument;
    };

    explicit BusRecorder(const QStringList& names) : events_(std::make_shared<QList<Event>>()) {
        for (const QString& name : names) {
            auto events = events_;
            framework::EventListener listener([events, name](const QVariant& argument) {
                events->append({name, argument});
            });
            framework::Application::on(name, listener, {.multi = true});
            listeners_.emplace_back(name, listener);
        }
    }
    ~BusRecorder() {
        for (const auto& [name, listener] : listeners_) {
            framework::Application::off(name, listener);
        }
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    const QList<Event>& events() const { return *events_; }
    QStringList names() const {
        QStringList out;
        for (const Event& e : *events_) {
            out << e.name;
        }
        return out;
    }
    int count(const QString& name) const {
        int n = 0;
        for (const Event& e : *events_) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }
    QList<QVariant> arguments(const QString& name) const {
        QList<QVariant> out;
        for (const Event& e : *events_) {
            if (e.name == name) {
                out << e.argument;
            }
        }
        return out;
    }
    // The contents of the "sendLog" records, in order.
    QStringList logContents() const {
        QStringList out;
        for (const QVariant& v : arguments(QStringLiteral("sendLog"))) {
            out << v.value<framework::LogInfo>().content;
        }
        return out;
    }
    void clear() { events_->clear(); }
    bool waitFor(const QString& name, int times = 1, int timeoutMs = 5000) const {
        return waitUntil([&] { return count(name) >= times; }, timeoutMs);
    }

private:
    std::shared_ptr<QList<Event>> events_;
    std::vector<std::pair<QString, framework::EventListener>> listeners_;
};

// A module and client wired to a loopback peer and a fake clock; log text and logouts recorded.
struct Loopback {
    explicit Loopback(qsizetype maxFrameSize = framework::IncomingFrame::kDefaultMaxBodySize)
        : module(options(maxFrameSize)), client(module) {}

    framework::NetworkModuleOptions options(qsizetype maxFrameSize) {
        framework::NetworkModuleOptions o;
        o.clock = &clock;
        o.socketUrl = [this] { return peer.url().toString(); };
        o.logout = [this] { ++logouts; };
        o.appendLogText = [this](const QString& line) { logText << line; };
        o.maxFrameSize = maxFrameSize;
        return o;
    }

    // Connects and waits until the peer has accepted the connection.
    bool connect() {
        const int before = peer.totalConnections();
        client.connect();
        return peer.waitForTotalConnections(before + 1) && peer.isOpen(before);
    }

    // The frames the peer received, decoded by hand.
    QList<SentFrame> sent() const {
        QList<SentFrame> out;
        for (const QByteArray& frame : peer.receivedBinary()) {
            out << readSent(frame);
        }
        return out;
    }

    FakeClock clock;
    WebSocketPeer peer;
    QStringList logText;
    int logouts = 0;
    framework::NetworkModule module;
    framework::SocketClient client;
};

}  // namespace qd::test::socket
