#include "framework/tests/socket_test_support.h"

#include "framework/config/config.h"
#include "framework/data/network/chat_net.h"
#include "framework/data/network/gate_net.h"
#include "framework/data/network/socket_credentials.h"
#include "framework/data/network/train_net.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace qd::test::socket {
namespace {

using framework::ChatNet;
using framework::Config;
using framework::GateNet;
using framework::Json;
using framework::TrainNet;

class FakeCredentials : public framework::SocketCredentials {
public:
    std::optional<QString> token = QStringLiteral("tok-123");
    qint64 user = 77;

    // Copies on purpose: QCoro 0.8 moves from a non-const lvalue given to co_return.
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::optional<QString>(token); }
    QCoro::Task<qint64> userId() override { co_return qint64(user); }
};

constexpr qint32 kMarkerCmd = 9;

// The nets over a loopback peer that plays the gate: it greets every connection with 1000 and
// accepts every verification with 1001.
struct Nets : Loopback {
    Nets() : gate(client, credentials, clock), chat(client, credentials, clock), train(client, credentials) {
        peer.setGreeting({incoming(1, 1000)});
        peer.setBinaryHandler([](const QByteArray& frame, int) {
            return readSent(frame).cmd == GateNet::kCmdVerify ? QList<QByteArray>{incoming(1, 1001)}
                                                              : QList<QByteArray>{};
        });
    }

    // Connects and waits until the gate accepted the verification.
    bool connectAndVerify() {
        const int before = accepted.count("onAuthSuccess");
        return connect() && accepted.waitFor("onAuthSuccess", before + 1);
    }

    // Sends a marker and waits for it: every frame sent before it has then arrived.
    bool flush() {
        ++markers;
        client.sendText(9, 0, kMarkerCmd, QStringLiteral("{}"));
        return waitUntil(
            [&] {
                int seen = 0;
                for (const QByteArray& f : peer.receivedBinary()) {
                    seen += readSent(f).cmd == kMarkerCmd ? 1 : 0;
                }
                return seen == markers;
            },
            5000);
    }

    // The frames the nets sent, markers left out.
    QList<SentFrame> frames() const {
        QList<SentFrame> out;
        for (const SentFrame& f : sent()) {
            if (f.cmd != kMarkerCmd) {
                out << f;
            }
        }
        return out;
    }
    QList<SentFrame> frames(qint32 cmd) const {
        QList<SentFrame> out;
        for (const SentFrame& f : frames()) {
            if (f.cmd == cmd) {
                out << f;
            }
        }
        return out;
    }

    FakeCredentials credentials;
    GateNet gate;
    ChatNet chat;
    TrainNet train;
    BusRecorder accepted{{QStringLiteral("onAuthSuccess")}};
    int markers = 0;
};

QString verifyBody(const QString& userAndToken) {
    return QStringLiteral(R"({%1,"platform":3,"appCode":"%2","appId":%3})")
        .arg(userAndToken, Config::appCode)
        .arg(Config::appId);
}

TEST(GateNet, VerifiesEveryAcceptedConnectionWithoutLoggingTheToken) {
    struct Case {
        const char* name;
        std::optional<QString> token;
        qint64 user;
        QString body;
    };
    const Case cases[] = {
        {"stored session", QStringLiteral("tok-123"), 77, verifyBody(R"("userId":77,"token":"tok-123")")},
        {"nothing stored", std::nullopt, -1, verifyBody(R"("userId":-1,"token":null)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets;
        nets.credentials.token = c.token;
        nets.credentials.user = c.user;
        BusRecorder bus({QStringLiteral("sendLog")});
        ASSERT_TRUE(nets.connectAndVerify());
        const QList<SentFrame> verify = nets.frames(GateNet::kCmdVerify);
        ASSERT_EQ(verify.size(), 1);
        EXPECT_EQ(verify[0].node, 1);
        EXPECT_EQ(verify[0].nodeIP, 0);
        EXPECT_EQ(verify[0].type, 1);
        EXPECT_EQ(verify[0].body.toStdString(), c.body.toStdString());
        const auto log = bus.arguments(QStringLiteral("sendLog")).at(0).value<framework::LogInfo>();
        EXPECT_EQ(log.event, framework::SlsEvent::Gate);
        EXPECT_EQ(
            log.content,
            QStringLiteral(R"({"node":1,"cmd":1001,"userId":%1,"platform":3,"appCode":"%2","appId":%3})")
                .arg(c.user)
                .arg(Config::appCode)
                .arg(Config::appId));
    }
}

TEST(GateNet, OneHeartbeatForTheProcessSkippingClosedPeriods) {
    Nets nets;
    nets.gate.startHeartbeat();  // closed: nothing
    EXPECT_FALSE(nets.gate.isHeartbeatStarted());

    ASSERT_TRUE(nets.connectAndVerify());
    ASSERT_TRUE(nets.flush());
    auto beats = [&] {
        QStringList out;
        for (const SentFrame& f : nets.frames(GateNet::kCmdHeartbeat)) {
            EXPECT_EQ(f.node, 1);
            out << QString::fromUtf8(f.body);
        }
        return out;
    };
    EXPECT_EQ(beats(), QStringList{"0"});
    nets.clock.advance(9999);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(beats(), QStringList{"0"});
    nets.clock.advance(1);
    nets.clock.advance(10000);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(beats(), (QStringList{"0", "1", "2"}));

    BusRecorder closed({QStringLiteral("onSocketClose")});
    nets.peer.dropConnections();
    ASSERT_TRUE(closed.waitFor(QStringLiteral("onSocketClose")));
    nets.clock.advance(30000);
    EXPECT_EQ(nets.gate.heartbeatCounter(), 2);

    // The next connection is verified again; the numbering continues and no second timer starts.
    ASSERT_TRUE(nets.connectAndVerify());
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(nets.frames(GateNet::kCmdVerify).size(), 2);
    EXPECT_EQ(beats(), (QStringList{"0", "1", "2"}));
    nets.clock.advance(10000);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(beats(), (QStringList{"0", "1", "2", "3"}));
}

TEST(ChatNet, CommandsCarryTheirBodiesInTheGivenKeyOrder) {
    const QString language = QString::number(Config::languageType);
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(Nets&)> run;
        int node;
        qint32 nodeIP;
        qint32 cmd;
        QString body;
        QString log;  // empty: no "sendLog"
    };
    const Case cases[] = {
        {"join with a task id",
         [](Nets& n) {
             return n.chat.join(5, 900, QStringLiteral(R"({"a":1})"), 2, QStringLiteral("t-1"), 1);
         },
         11, 0, 11110,
         QStringLiteral(R"({"tableType":5,"enterType":1,"modeType":2,"productLine":1,"institute":"",)"
                        R"("platformCode":3,"language":%1,"tplId":900,"chatId":-1,"taskId":"t-1",)"
                        R"("data":"{\"a\":1}","token":"tok-123"})")
             .arg(language),
         QStringLiteral(R"({"node":11,"cmd":11110,"tableType":5,"enterType":1,"modeType":2,"productLine":1,)"
                        R"("institute":"","platformCode":3,"language":%1,"tplId":900,"taskId":"t-1",)"
                        R"("data":"{\"a\":1}"})")
             .arg(language)},
        {"join without a task id",
         [](Nets& n) { return n.chat.join(5, 900, QStringLiteral("x"), 2, std::nullopt); }, 11, 0, 11110,
         QStringLiteral(
             R"({"tableType":5,"enterType":1,"modeType":2,"productLine":0,"institute":"",)"
             R"("platformCode":3,"language":%1,"tplId":900,"chatId":-1,"data":"x","token":"tok-123"})")
             .arg(language),
         QStringLiteral(
             R"({"node":11,"cmd":11110,"tableType":5,"enterType":1,"modeType":2,"productLine":0,)"
             R"("institute":"","platformCode":3,"language":%1,"tplId":900,"taskId":"","data":"x"})")
             .arg(language)},
        {"user action",
         [](Nets& n) {
             return n.chat.userAction(QStringLiteral("next_ques"), QStringLiteral("是"), Json{{"v", 1}}, 31,
                                      42);
         },
         11, 1, 11121,
         QStringLiteral(
             R"({"type":"next_ques","text":"是","data":{"v":1},"nodeId":31,"chatId":42,"token":"tok-123"})"),
         QStringLiteral(
             R"({"node":11,"cmd":11121,"type":"next_ques","text":"是","data":{"v":1},"nodeId":31,"chatId":42})")},
        {"flow action",
         [](Nets& n) { return n.chat.flowAction(QStringLiteral("trigger_report"), QString(), Json("d")); },
         11, 1, 11198,
         QStringLiteral(R"({"type":"trigger_report","text":"","data":"d","chatId":-1,"token":"tok-123"})"),
         QStringLiteral(
             R"({"node":11,"cmd":11198,"type":"trigger_report","text":"","data":"d","chatId":-1})")},
        {"reset cursor", [](Nets& n) { return n.chat.resetCursor(31, 42); }, 11, 1, 11126,
         QStringLiteral(R"({"nodeId":31,"chatId":42,"token":"tok-123"})"), QString()},
        {"leave", [](Nets& n) { return n.chat.leave(); }, 11, 1, 11190,
         QStringLiteral(R"({"token":"tok-123","chatId":-1,"force":false})"),
         QStringLiteral(R"({"node":11,"cmd":11190})")},
        {"training start", [](Nets& n) { return n.train.start(64, QStringLiteral(R"({"m":[]})")); }, 12, 0,
         12110,
         QStringLiteral(R"({"tableType":28,"enterType":1,"modeType":3,"platformCode":3,"tplId":64,)"
                        R"("data":"{\"m\":[]}","token":"tok-123"})"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets;
        ASSERT_TRUE(nets.connectAndVerify());
        BusRecorder bus({QStringLiteral("sendLog")});
        runTask(c.run(nets));
        ASSERT_TRUE(nets.flush());
        const QList<SentFrame> frames = nets.frames(c.cmd);
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0].node, c.node);
        EXPECT_EQ(frames[0].nodeIP, c.nodeIP);
        EXPECT_EQ(frames[0].body.toStdString(), c.body.toStdString());
        EXPECT_EQ(frames[0].length, frames[0].body.size());
        EXPECT_EQ(bus.logContents().join('\n').toStdString(), c.log.toStdString());
    }
}

TEST(ChatNet, ChatCommandsGoToTheLearnedNodeAddress) {
    Nets nets;
    nets.peer.setGreeting({incoming(1, 1000), incoming(11, 11111, "{}", 1, 4242)});
    BusRecorder bus({QStringLiteral("onSocketMsg_11")});
    ASSERT_TRUE(nets.connectAndVerify());
    ASSERT_TRUE(bus.waitFor(QStringLiteral("onSocketMsg_11")));
    runTask(nets.chat.resetCursor(1, 2));
    runTask(nets.chat.join(1, 2, QString(), 1, std::nullopt));
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(nets.frames(ChatNet::kCmdResetCursor).at(0).nodeIP, 4242);
    EXPECT_EQ(nets.frames(ChatNet::kCmdJoin).at(0).nodeIP, 0);
}

TEST(ChatNet, LoggingAndSideEventsFollowTheActionType) {
    struct Case {
        const char* name;
        bool flow;  // flow action, else user action
        const char* type;
        QStringList events;
    };
    const Case cases[] = {
        {"speech flow action", true, "text_speech", {}},
        {"stream flow action", true, "speech_stream", {}},
        {"other flow action", true, "trigger_report", {"checkRoomAlive", "sendLog"}},
        {"speech user action", false, "speech_end", {}},
        {"other user action", false, "text_input", {"sendLog"}},
        {"back clears messages first", false, "trigger_back", {"clear_msg", "sendLog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets;
        ASSERT_TRUE(nets.connectAndVerify());
        ASSERT_TRUE(nets.flush());
        BusRecorder bus({QStringLiteral("checkRoomAlive"), QStringLiteral("sendLog")});
        // "clear_msg" must come before the frame is handed over.
        QByteArray lastBodyAtClear = "none";
        framework::EventListener onClear([&] { lastBodyAtClear = nets.client.lastBody(); });
        framework::Application::on(QStringLiteral("clear_msg"), onClear, {.multi = true});
        const QByteArray before = nets.client.lastBody();
        const QString type = QString::fromLatin1(c.type);
        if (c.flow) {
            runTask(nets.chat.flowAction(type, QString(), Json("")));
        } else {
            runTask(nets.chat.userAction(type, QString(), Json(""), -1));
        }
        framework::Application::off(QStringLiteral("clear_msg"), onClear);

        QStringList names = bus.names();
        if (lastBodyAtClear != "none") {
            names.prepend(QStringLiteral("clear_msg"));
            EXPECT_EQ(lastBodyAtClear, before);
        }
        EXPECT_EQ(names, c.events);
        if (c.flow && bus.count(QStringLiteral("checkRoomAlive")) > 0) {
            EXPECT_EQ(bus.arguments(QStringLiteral("checkRoomAlive")).at(0), QVariant(QString()));
        }
        ASSERT_TRUE(nets.flush());
        EXPECT_EQ(nets.frames(c.flow ? ChatNet::kCmdFlowAction : ChatNet::kCmdUserAction).size(), 1);
    }
}

TEST(ChatNet, OneHeartbeatEveryThirtySecondsWhileJoined) {
    Nets nets;
    ASSERT_TRUE(nets.connectAndVerify());
    auto heartbeats = [&] {
        int n = 0;
        for (const SentFrame& f : nets.frames(ChatNet::kCmdFlowAction)) {
            n += f.body.contains(R"("type":"chat_room_heart_beat")") ? 1 : 0;
        }
        return n;
    };
    runTask(nets.chat.join(1, 2, QString(), 1, std::nullopt));
    nets.clock.advance(10000);
    runTask(nets.chat.join(1, 2, QString(), 1, std::nullopt));  // restarts, does not add a timer
    nets.clock.advance(29999);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(heartbeats(), 0);
    nets.clock.advance(1);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_EQ(nets.frames(ChatNet::kCmdFlowAction).last().body.toStdString(),
              R"({"type":"chat_room_heart_beat","text":"","data":"","chatId":-1,"token":"tok-123"})");
    nets.clock.advance(30000);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(heartbeats(), 2);
    EXPECT_EQ(nets.chat.heartbeatCounter(), 2);

    runTask(nets.chat.leave());
    EXPECT_FALSE(nets.chat.isHeartbeatRunning());
    EXPECT_EQ(nets.chat.heartbeatCounter(), 0);
    nets.clock.advance(90000);
    ASSERT_TRUE(nets.flush());
    EXPECT_EQ(heartbeats(), 2);
    QList<SentFrame> chatFrames;
    for (const SentFrame& f : nets.frames()) {
        if (f.node == ChatNet::kNode) {
            chatFrames << f;
        }
    }
    EXPECT_EQ(chatFrames.last().cmd, ChatNet::kCmdLeave);
}

TEST(ChatNet, HeartbeatTicksWhileClosedDoNothing) {
    Nets nets;
    ASSERT_TRUE(nets.connectAndVerify());
    runTask(nets.chat.join(1, 2, QString(), 1, std::nullopt));
    BusRecorder closed({QStringLiteral("onSocketClose")});
    nets.peer.dropConnections();
    ASSERT_TRUE(closed.waitFor(QStringLiteral("onSocketClose")));
    nets.clock.advance(60000);
    EXPECT_EQ(nets.chat.heartbeatCounter(), 0);
    EXPECT_TRUE(nets.chat.isHeartbeatRunning());
}

TEST(ChatNet, JoinWhileClosedReconnectsAndJoinsAfterTheAcceptance) {
    Nets nets;
    ASSERT_TRUE(nets.connectAndVerify());
    BusRecorder closed({QStringLiteral("onSocketClose")});
    nets.peer.dropConnections();
    ASSERT_TRUE(closed.waitFor(QStringLiteral("onSocketClose")));

    BusRecorder bus({QStringLiteral("toast")});
    auto join = nets.chat.join(7, 300, QStringLiteral("d"), 2, QStringLiteral("task-9"), 4);
    EXPECT_EQ(bus.arguments(QStringLiteral("toast")), QList<QVariant>{QStringLiteral("服务连接中...")});
    nets.clock.advance(framework::NetworkModule::kReconnectDelayMs);
    runTask(join);
    ASSERT_TRUE(nets.peer.waitForTotalConnections(2));
    ASSERT_TRUE(nets.accepted.waitFor(QStringLiteral("onAuthSuccess"), 2));
    ASSERT_TRUE(nets.flush());

    const QList<QByteArray> second = nets.peer.receivedBinary(1);
    ASSERT_GE(second.size(), 2);
    EXPECT_EQ(readSent(second[0]).cmd, GateNet::kCmdVerify);
    const SentFrame rejoin = readSent(second[1]);
    EXPECT_EQ(rejoin.cmd, ChatNet::kCmdJoin);
    EXPECT_EQ(rejoin.body.toStdString(),
              QStringLiteral(R"({"tableType":7,"enterType":1,"modeType":2,"productLine":4,"institute":"",)"
                             R"("platformCode":3,"language":%1,"tplId":300,"chatId":-1,"taskId":"task-9",)"
                             R"("data":"d","token":"tok-123"})")
                  .arg(Config::languageType)
                  .toStdString());
    EXPECT_TRUE(nets.chat.isHeartbeatRunning());
}

TEST(ChatNet, JoinWhileCrowdedOnlyToasts) {
    Nets nets;
    ASSERT_TRUE(nets.connectAndVerify());
    BusRecorder bus({QStringLiteral("toast"), QStringLiteral("onCrowded")});
    nets.peer.sendBinary(0, incoming(1, 161));
    ASSERT_TRUE(bus.waitFor(QStringLiteral("onCrowded")));

    runTask(nets.chat.join(7, 300, QStringLiteral("d"), 2, std::nullopt));
    EXPECT_EQ(bus.arguments(QStringLiteral("toast")),
              QList<QVariant>{QStringLiteral("连接已断开，请先重新连接")});
    EXPECT_FALSE(nets.module.hasReconnectCallback());
    nets.clock.advance(1000);
    EXPECT_EQ(nets.peer.totalConnections(), 1);
    EXPECT_FALSE(nets.chat.isHeartbeatRunning());
}

}  // namespace
}  // namespace qd::test::socket
