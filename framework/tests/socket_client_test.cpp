#include "framework/tests/socket_test_support.h"

#include "framework/core/errors.h"
#include "framework/data/network/socket_frame.h"
#include "testing/run_task.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <mutex>

namespace qd::test::socket {
namespace {

using framework::IncomingFrame;
using framework::Json;
using framework::SocketData;
using framework::SocketFrameError;
using framework::SocketResend;

// After a frame under test the peer sends this one: once it is published, everything before it
// has been handled.
const QByteArray kSentinel = incoming(9, 9, "{}");
const QString kSentinelEvent = QStringLiteral("onSocketMsg_9");

QStringList withSentinel(QStringList names) {
    names << kSentinelEvent;
    return names;
}

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() {
        std::lock_guard lock(mutex());
        lines().clear();
        previous_ = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    QString text() const {
        std::lock_guard lock(mutex());
        return lines().join('\n');
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtWarningMsg) {
            std::lock_guard lock(mutex());
            lines() << message;
        }
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(SocketClient, SendsTheGoldenFrameOnceConnected) {
    Loopback net;
    // Sent while the connection is still being established: it goes out once it is.
    net.client.connect();
    EXPECT_TRUE(net.module.isOpened());
    EXPECT_FALSE(net.module.isClosed());
    net.client.sendText(11, std::nullopt, 11198, QStringLiteral("{}"));
    ASSERT_TRUE(net.peer.waitForBinary(1));
    net.client.sendText(1, 0, 1002, QStringLiteral("连接"));
    ASSERT_TRUE(net.peer.waitForBinary(2));
    const QByteArray golden("\x0B\x00\x00\x00\x01\x00\x00\x2B\xBE\x01\x00\x00\x00\x02\x7B\x7D", 16);
    EXPECT_EQ(net.peer.receivedBinary(0).at(0), golden);
    const SentFrame second = readSent(net.peer.receivedBinary(0).at(1));
    EXPECT_EQ(second.length, 6);  // UTF-8 bytes, not characters
    EXPECT_EQ(second.body, QStringLiteral("连接").toUtf8());
    EXPECT_EQ(net.peer.handshake(0).url().path(), "/websocket");
}

TEST(SocketClient, SendWhileClosedIsDropped) {
    Loopback net;
    BusRecorder bus({QStringLiteral("reconnected")});
    net.client.sendText(11, std::nullopt, 11198, QStringLiteral("{}"));
    EXPECT_TRUE(net.client.lastBody().isEmpty());
    EXPECT_EQ(bus.count(QStringLiteral("reconnected")), 0);
    EXPECT_EQ(net.peer.totalConnections(), 0);
}

TEST(SocketClient, FrameThatCannotBeHandedOverEmitsReconnectedWithAResend) {
    Loopback net;
    BusRecorder bus({QStringLiteral("reconnected")});
    ASSERT_TRUE(net.connect());
    net.client.sendText(11, 7, 11121, QStringLiteral("{\"a\":1}"));
    ASSERT_TRUE(net.peer.waitForBinary(1));

    EXPECT_THROW(net.client.sendText(300, 0, 1, QStringLiteral("{}")), SocketFrameError);
    ASSERT_EQ(bus.count(QStringLiteral("reconnected")), 1);
    const auto resend = bus.arguments(QStringLiteral("reconnected")).at(0).value<SocketResend>();
    resend();
    ASSERT_TRUE(net.peer.waitForBinary(2));
    EXPECT_EQ(net.peer.receivedBinary(0).at(1), net.peer.receivedBinary(0).at(0));
}

TEST(NetworkModule, RepublishesBodiesUnderNodeAndChatNames) {
    const QString chat = QStringLiteral("onSocketMsg_11");
    const QString chat42 = QStringLiteral("onSocketMsg_11_42");
    struct Case {
        const char* name;
        QByteArray frame;
        QStringList events;
    };
    const Case cases[] = {
        {"chat message with chatId 42: per chat first",
         incoming(11, 11120, R"({"chatId":42,"msg":"hi"})"),
         {chat42, chat}},
        {"chatId 0", incoming(11, 11120, R"({"chatId":0})"), {chat}},
        {"chatId missing", incoming(11, 11120, R"({"msg":"hi"})"), {chat}},
        {"chatId as text", incoming(11, 11120, R"({"chatId":"42"})"), {chat}},
        {"table information never per chat", incoming(11, 11152, R"({"chatId":42})"), {chat}},
        {"node 2 per chat",
         incoming(2, 5, R"({"chatId":7})"),
         {QStringLiteral("onSocketMsg_2_7"), QStringLiteral("onSocketMsg_2")}},
        {"lobby never per chat", incoming(3, 5, R"({"chatId":7})"), {QStringLiteral("onSocketMsg_3")}},
        {"type 1 without body is not republished", incoming(11, 11120, {}), {}},
        {"type 2 is not republished", incoming(11, 11120, R"({"chatId":42})", 2), {}},
        {"training node", incoming(12, 12111, R"([1,2])"), {QStringLiteral("onSocketMsg_12")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback net;
        BusRecorder bus(
            withSentinel({chat, chat42, QStringLiteral("onSocketMsg_2"), QStringLiteral("onSocketMsg_2_7"),
                          QStringLiteral("onSocketMsg_3"), QStringLiteral("onSocketMsg_12")}));
        net.peer.setGreeting({c.frame, kSentinel});
        ASSERT_TRUE(net.connect());
        ASSERT_TRUE(bus.waitFor(kSentinelEvent));
        QStringList expected = c.events;
        expected << kSentinelEvent;
        EXPECT_EQ(bus.names(), expected);
    }
}

TEST(NetworkModule, PublishedDataCarriesCmdTypeAndTheDecodedBody) {
    Loopback net;
    const QString perChat = QStringLiteral("onSocketMsg_11_42");
    const QString node = QStringLiteral("onSocketMsg_11");
    BusRecorder bus({perChat, node});
    net.peer.setGreeting(
        {incoming(11, 11120, R"({"chatId":42,"b":[1,2]})"), incoming(11, 11199, "not json")});
    ASSERT_TRUE(net.connect());
    ASSERT_TRUE(bus.waitFor(node, 2));

    const auto first = bus.arguments(perChat).at(0).value<SocketData>();
    const auto second = bus.arguments(node).at(0).value<SocketData>();
    EXPECT_EQ(first.cmd(), 11120);
    EXPECT_EQ(first.type(), 1);
    EXPECT_EQ(first.json(), Json::parse(R"({"chatId":42,"b":[1,2]})"));
    EXPECT_EQ(first, second);
    const auto text = bus.arguments(node).at(1).value<SocketData>();
    EXPECT_EQ(text.cmd(), 11199);
    EXPECT_EQ(text.json(), Json("not json"));
}

TEST(NetworkModule, ConnectionLevelCommands) {
    Loopback net;
    BusRecorder bus(withSentinel({QStringLiteral("onSocketMsg_1"), QStringLiteral("onAuthSuccess"),
                                  QStringLiteral("onOffline"), QStringLiteral("toast"),
                                  QStringLiteral("onSocketMsg_11")}));
    QStringList accepted;
    QObject::connect(&net.module, &framework::NetworkModule::connectionAccepted,
                     [&] { accepted << QStringLiteral("accepted"); });
    net.peer.setGreeting({
        incoming(1, 1000, R"({"x":1})"),
        incoming(1, 1001, R"({"ok":true})"),
        incoming(1, 160, R"({"bye":1})"),
        incoming(1, 3126, R"({"title":"系统维护","icon":"info"})"),
        incoming(11, 11111, R"({"n":1})", 1, 4242),
        kSentinel,
    });
    ASSERT_TRUE(net.connect());
    ASSERT_TRUE(bus.waitFor(kSentinelEvent));
    EXPECT_EQ(accepted, QStringList{QStringLiteral("accepted")});
    EXPECT_EQ(bus.names(), (QStringList{"onAuthSuccess", "onSocketMsg_1", "onOffline", "onSocketMsg_1",
                                        "toast", "onSocketMsg_11", kSentinelEvent}));
    EXPECT_EQ(bus.arguments(QStringLiteral("toast")).at(0).toString(), QStringLiteral("系统维护"));
    EXPECT_EQ(net.logText, QStringList{QStringLiteral("toast: 系统维护")});
    EXPECT_EQ(net.module.chatNodeIP(), 4242);
}

TEST(NetworkModule, ErrorFrames) {
    struct Case {
        const char* name;
        QByteArray frame;
        QStringList events;
        QString logLine;
        int logouts;
    };
    const Case cases[] = {
        {"node error for any other command",
         errorFrame(1, 1002, 5),
         {"onNodeError", "sendLog"},
         "node:1, cmd:1002, nodeIP:0, error:5",
         0},
        {"rejected verification logs out",
         errorFrame(1, 1001, 3),
         {"routerGo"},
         "node:1, cmd:1001, nodeIP:0, error:3",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback net;
        BusRecorder bus(withSentinel({"onNodeError", "sendLog", "routerGo", "onSocketMsg_1"}));
        net.peer.setGreeting({c.frame, kSentinel});
        ASSERT_TRUE(net.connect());
        ASSERT_TRUE(bus.waitFor(kSentinelEvent));
        QStringList expected = c.events;
        expected << kSentinelEvent;
        EXPECT_EQ(bus.names(), expected);
        EXPECT_EQ(net.logText, QStringList{c.logLine});
        EXPECT_EQ(net.logouts, c.logouts);
        if (bus.count("routerGo") > 0) {
            EXPECT_EQ(bus.arguments("routerGo").at(0).toString(), "/login");
        } else {
            EXPECT_EQ(bus.logContents(), QStringList{QStringLiteral("节点异常，error: 5")});
        }
    }
}

TEST(NetworkModule, CrowdedMarksClosedUntilTheNextAcceptedVerification) {
    Loopback net;
    BusRecorder bus(withSentinel({"onCrowded", "sendLog", "onSocketMsg_1"}));
    ASSERT_TRUE(net.connect());
    net.peer.sendBinary(0, incoming(1, 161, R"({"x":1})"));
    ASSERT_TRUE(bus.waitFor("onCrowded"));
    EXPECT_TRUE(net.module.isClosed());
    EXPECT_TRUE(net.module.isCrowded());
    EXPECT_EQ(bus.names(), (QStringList{"onCrowded", "sendLog"}));
    EXPECT_EQ(bus.logContents(), QStringList{QStringLiteral("被踢下线")});

    // Any frame proves the connection alive again, but the session stays crowded until a 1001.
    net.peer.sendBinary(0, kSentinel);
    ASSERT_TRUE(bus.waitFor(kSentinelEvent));
    EXPECT_FALSE(net.module.isClosed());
    EXPECT_TRUE(net.module.isCrowded());
    net.peer.sendBinary(0, incoming(1, 1001, {}));
    ASSERT_TRUE(waitUntil([&] { return !net.module.isCrowded(); }, 5000));
}

TEST(NetworkModule, ReconnectWaitsHalfASecondAndKeepsTheCallbackForEveryAcceptance) {
    Loopback net;
    BusRecorder bus({"sendLog", "onSocketClose", "onAuthSuccess"});
    ASSERT_TRUE(net.connect());
    int calls = 0;
    auto task = net.module.reconnect([&] { ++calls; });
    EXPECT_EQ(bus.logContents(), QStringList{QStringLiteral("wss重新连接")});
    ASSERT_TRUE(net.peer.waitForConnectionCount(0));
    EXPECT_EQ(net.peer.closeCode(0), QWebSocketProtocol::CloseCodeNormal);

    net.clock.advance(499);
    EXPECT_EQ(net.peer.totalConnections(), 1);
    net.clock.advance(1);
    runTask(task);
    ASSERT_TRUE(net.peer.waitForTotalConnections(2));

    net.peer.sendBinary(1, incoming(1, 1001, {}));
    net.peer.sendBinary(1, incoming(1, 1001, {}));
    ASSERT_TRUE(bus.waitFor("onAuthSuccess", 2));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bus.count("onSocketClose"), 0);  // our own close is not an ended connection

    // Once the connection has ended the callback is gone.
    net.peer.dropConnections();
    ASSERT_TRUE(bus.waitFor("onSocketClose"));
    EXPECT_FALSE(net.module.hasReconnectCallback());
    EXPECT_TRUE(net.module.isClosed());
    EXPECT_TRUE(net.module.isOpened());
    EXPECT_EQ(bus.logContents().last(), QStringLiteral("wss关闭，code: 1001"));
    ASSERT_TRUE(net.connect());
    net.peer.sendBinary(2, incoming(1, 1001, {}));
    ASSERT_TRUE(bus.waitFor("onAuthSuccess", 3));
    EXPECT_EQ(calls, 2);
}

TEST(NetworkModule, OnlyTheNewestReconnectionConnects) {
    Loopback net;
    ASSERT_TRUE(net.connect());
    auto first = net.module.reconnect();
    net.clock.advance(300);
    auto second = net.module.reconnect();
    net.clock.advance(500);
    runTask(first);
    runTask(second);
    ASSERT_TRUE(net.peer.waitForTotalConnections(2));
    // Give a stray third connection the chance to show up: a frame round trip on the live one.
    BusRecorder bus({kSentinelEvent});
    net.peer.sendBinary(1, kSentinel);
    ASSERT_TRUE(bus.waitFor(kSentinelEvent));
    EXPECT_EQ(net.peer.totalConnections(), 2);
}

TEST(NetworkModule, CloseEndsTheConnectionAndCancelsAWaitingReconnection) {
    Loopback net;
    net.module.close();  // never opened: nothing happens
    EXPECT_FALSE(net.module.isOpened());
    EXPECT_TRUE(net.module.isClosed());

    ASSERT_TRUE(net.connect());
    auto task = net.module.reconnect();
    net.module.close();
    net.clock.advance(1000);
    runTask(task);
    EXPECT_FALSE(net.module.isOpened());
    EXPECT_TRUE(net.module.isClosed());
    ASSERT_TRUE(net.peer.waitForConnectionCount(0));
    EXPECT_EQ(net.peer.totalConnections(), 1);

    // Closed and not opened: reconnect does nothing.
    auto later = net.module.reconnect();
    net.clock.advance(1000);
    runTask(later);
    EXPECT_EQ(net.peer.totalConnections(), 1);

    ASSERT_TRUE(net.connect());
    net.module.close();
    ASSERT_TRUE(net.peer.waitForConnectionCount(0));
    EXPECT_EQ(net.peer.closeCode(1), QWebSocketProtocol::CloseCodeNormal);
}

TEST(NetworkModule, ConnectionFailureIsReported) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    framework::NetworkModuleOptions options;
    FakeClock clock;
    options.clock = &clock;
    options.socketUrl = [port] { return QStringLiteral("ws://127.0.0.1:%1/websocket").arg(port); };
    framework::NetworkModule module(options);
    BusRecorder bus({"onSocketError", "sendLog"});
    module.provideWebSocket();
    ASSERT_TRUE(bus.waitFor("onSocketError"));
    EXPECT_TRUE(module.isClosed());
    EXPECT_TRUE(module.isOpened());
    ASSERT_EQ(bus.logContents().size(), 1);
    EXPECT_TRUE(bus.logContents().at(0).startsWith(QStringLiteral("wss错误，error: ")));
}

// Bad frames end their own handling only: nothing is published, the warning names the fault
// without body bytes, and the connection serves the next frame.
TEST(NetworkModule, BadFramesAreDroppedAndTheConnectionKept) {
    const QByteArray secretBody = R"({"token":"s3cr3t-t0ken","chatId":42})";
    QByteArray longerThanFrame = incoming(11, 11120, secretBody);
    longerThanFrame.chop(5);
    QByteArray declaresTooMuch = incoming(11, 11120, secretBody);
    declaresTooMuch[20] = 0x01;  // declares 16 MiB and more
    struct Case {
        const char* name;
        QByteArray frame;
        const char* warning;
    };
    const Case cases[] = {
        {"shorter than any header", QByteArray("\x00\x00\x00\x0B\x00", 5), "truncated frame: 5 bytes"},
        {"success frame cut inside its header", incoming(11, 11120, secretBody).left(22),
         "truncated frame (node 11, cmd 11120): 22 bytes"},
        {"body cut short", longerThanFrame, "body bytes declared"},
        {"declared body over the limit", declaresTooMuch, "oversized frame (node 11, cmd 11120)"},
        {"body not UTF-8", incoming(11, 11120, "{\"token\":\"s3cr3t-t0ken\xFF\"}"), "is not valid UTF-8"},
        {"toast body not an object", incoming(1, 3126, R"(["s3cr3t-t0ken"])"), "frame dropped"},
        {"toast body without title", incoming(1, 3126, R"({"icon":"s3cr3t-t0ken"})"), "frame dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback net;
        BusRecorder bus(withSentinel({"onSocketMsg_11", "onSocketMsg_11_42", "toast", "onSocketClose"}));
        WarningLog warnings;
        net.peer.setGreeting({c.frame, kSentinel});
        ASSERT_TRUE(net.connect());
        ASSERT_TRUE(bus.waitFor(kSentinelEvent));
        EXPECT_EQ(bus.names(), QStringList{kSentinelEvent});
        EXPECT_TRUE(warnings.text().contains(QLatin1String(c.warning))) << warnings.text().toStdString();
        EXPECT_FALSE(warnings.text().contains(QLatin1String("s3cr3t"))) << warnings.text().toStdString();
        EXPECT_TRUE(net.peer.isOpen(0));
        EXPECT_FALSE(net.module.isClosed());
    }
}

TEST(NetworkModule, OversizedMessageClosesTheConnectionCleanly) {
    Loopback net(1024);
    BusRecorder bus({"onSocketClose", "onSocketMsg_11"});
    WarningLog warnings;
    net.peer.setGreeting({incoming(11, 11120, "\"" + QByteArray(4096, 'a') + "\"")});
    net.client.connect();
    ASSERT_TRUE(bus.waitFor("onSocketClose"));
    EXPECT_EQ(bus.count("onSocketMsg_11"), 0);
    EXPECT_TRUE(net.module.isClosed());
    ASSERT_TRUE(net.peer.waitForConnectionCount(0));
    EXPECT_EQ(net.peer.closeCode(0), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_TRUE(warnings.text().contains(QLatin1String("over the limit of 1024 body bytes")))
        << warnings.text().toStdString();

    // A frame within the limit on a new connection goes through.
    net.peer.setGreeting({incoming(11, 11120, "\"" + QByteArray(900, 'a') + "\"")});
    ASSERT_TRUE(net.connect());
    ASSERT_TRUE(bus.waitFor("onSocketMsg_11"));
}

TEST(NetworkModule, TextMessagesAreIgnored) {
    Loopback net;
    BusRecorder bus({kSentinelEvent, "onSocketClose"});
    ASSERT_TRUE(net.connect());
    net.peer.sendText(0, QStringLiteral("hello"));
    net.peer.sendBinary(0, kSentinel);
    ASSERT_TRUE(bus.waitFor(kSentinelEvent));
    EXPECT_EQ(bus.names(), QStringList{kSentinelEvent});
}

}  // namespace
}  // namespace qd::test::socket
