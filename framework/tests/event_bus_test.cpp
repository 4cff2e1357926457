#include "framework/core/event_bus.h"
#include "framework/core/application.h"
#include "framework/core/json.h"
#include "framework/core/log_info.h"

#include <QLoggingCategory>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qd::framework {
namespace {

// The bus is one per process: every test uses names of its own and unsubscribes what it added.
QString uniqueName() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("test_%1_%2_%3")
        .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))
        .arg(++counter);
}

class Subscriptions {
public:
    explicit Subscriptions(EventBus& bus = EventBus::instance()) : bus_(bus) {}
    ~Subscriptions() {
        for (const auto& [name, listener] : added_) {
            bus_.off(name, listener);
        }
    }
    void on(const QString& name, const EventListener& listener, SubscribeOptions options = {}) {
        bus_.on(name, listener, options);
        added_.emplace_back(name, listener);
    }

private:
    EventBus& bus_;
    std::vector<std::pair<QString, EventListener>> added_;
};

struct Step {
    enum Op { On, OnMulti, Off } op;
    char listener;
};

struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    QString calls;  // listeners called by one emission, in call order
};

class EventBusOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EventBusOrder, CallsTheExpectedListenersNewestFirst) {
    const OrderCase& c = GetParam();
    const QString name = uniqueName();
    QString calls;
    std::vector<EventListener> listeners;
    for (char id = 'A'; id <= 'C'; ++id) {
        listeners.emplace_back([&calls, id] { calls += QLatin1Char(id); });
    }
    Subscriptions subscriptions;
    for (const Step& step : c.steps) {
        const EventListener& listener = listeners[std::size_t(step.listener - 'A')];
        switch (step.op) {
            case Step::On:
                subscriptions.on(name, listener);
                break;
            case Step::OnMulti:
                subscriptions.on(name, listener, {.multi = true});
                break;
            case Step::Off:
                EventBus::instance().off(name, listener);
                break;
        }
    }
    EventBus::instance().emitEvent(name);
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusOrder,
    ::testing::Values(
        OrderCase{"SecondSingleIgnored", {{Step::On, 'A'}, {Step::On, 'B'}}, "A"},
        OrderCase{"MultiNewestFirst", {{Step::OnMulti, 'A'}, {Step::OnMulti, 'B'}}, "BA"},
        OrderCase{"SingleAfterMultiIgnored", {{Step::OnMulti, 'A'}, {Step::On, 'B'}}, "A"},
        OrderCase{"MultiAfterSingleAdded", {{Step::On, 'A'}, {Step::OnMulti, 'B'}}, "BA"},
        OrderCase{"SingleAgainAfterLastRemoved", {{Step::On, 'A'}, {Step::Off, 'A'}, {Step::On, 'B'}}, "B"},
        OrderCase{"SameListenerTwice", {{Step::OnMulti, 'A'}, {Step::OnMulti, 'A'}}, "AA"},
        OrderCase{"OneOffRemovesOneOccurrence",
                  {{Step::OnMulti, 'A'}, {Step::OnMulti, 'A'}, {Step::Off, 'A'}},
                  "A"},
        OrderCase{"OffRemovesFirstOccurrence",
                  {{Step::OnMulti, 'A'}, {Step::OnMulti, 'B'}, {Step::OnMulti, 'A'}, {Step::Off, 'A'}},
                  "AB"},
        OrderCase{"UnknownListenerOffIgnored", {{Step::OnMulti, 'A'}, {Step::Off, 'B'}}, "A"},
        OrderCase{"NoListeners", {}, ""}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(EventBus, ListenerRemovingItselfLeavesTheOthersCalledOnce) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    EventListener a([&] { calls += u'A'; });
    EventListener c([&] { calls += u'C'; });
    auto b = std::make_shared<std::optional<EventListener>>();
    *b = EventListener([&, b] {
        calls += u'B';
        bus.off(name, **b);
    });
    Subscriptions subscriptions;
    subscriptions.on(name, a, {.multi = true});
    bus.on(name, **b, {.multi = true});
    subscriptions.on(name, c, {.multi = true});

    bus.emitEvent(name);
    EXPECT_EQ(calls, "CBA");
    calls.clear();
    bus.emitEvent(name);
    EXPECT_EQ(calls, "CA");
    EXPECT_EQ(bus.listenerCount(name), 2);
    b->reset();  // break the listener's reference to itself
}

TEST(EventBus, ListenerAddedDuringEmissionIsFirstCalledByTheNext) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    Subscriptions subscriptions;
    EventListener late([&] { calls += u'L'; });
    bool added = false;
    subscriptions.on(name, EventListener([&] {
                         calls += u'A';
                         if (!added) {
                             added = true;
                             subscriptions.on(name, late, {.multi = true});
                         }
                     }),
                     {.multi = true});

    bus.emitEvent(name);
    EXPECT_EQ(calls, "A");
    calls.clear();
    bus.emitEvent(name);
    EXPECT_EQ(calls, "LA");
}

TEST(EventBus, ListenerRemovedBeforeItsTurnIsNotCalled) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    EventListener a([&] { calls += u'A'; });
    EventListener b([&] { calls += u'B'; });
    EventListener c([&] {
        calls += u'C';
        bus.off(name, a);
    });
    Subscriptions subscriptions;
    subscriptions.on(name, a, {.multi = true});
    subscriptions.on(name, b, {.multi = true});
    subscriptions.on(name, c, {.multi = true});

    bus.emitEvent(name);
    EXPECT_EQ(calls, "CB");
    calls.clear();
    bus.emitEvent(name);
    EXPECT_EQ(calls, "CB");
}

TEST(EventBus, LastListenerLeavingDuringEmissionFreesTheNameForASingleSubscription) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    Subscriptions subscriptions;
    EventListener replacement([&] { calls += u'R'; });
    auto self = std::make_shared<std::optional<EventListener>>();
    *self = EventListener([&, self] {
        calls += u'A';
        bus.off(name, **self);
        subscriptions.on(name, replacement);  // the name has no listener now: accepted
        bus.emitEvent(name);                  // nested: reaches only the replacement
    });
    bus.on(name, **self);

    bus.emitEvent(name);
    EXPECT_EQ(calls, "AR");
    calls.clear();
    bus.emitEvent(name);
    EXPECT_EQ(calls, "R");
    self->reset();
}

TEST(EventBus, NestedEmissionOfTheSameNameKeepsPositions) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    int depth = 0;
    EventListener a([&] { calls += u'A'; });
    EventListener b([&] {
        calls += u'B';
        if (depth++ == 0) {
            bus.off(name, a);
            bus.emitEvent(name);
        }
    });
    EventListener c([&] { calls += u'C'; });
    Subscriptions subscriptions;
    subscriptions.on(name, a, {.multi = true});
    subscriptions.on(name, b, {.multi = true});
    subscriptions.on(name, c, {.multi = true});

    bus.emitEvent(name);
    EXPECT_EQ(calls, "CBCB");
    EXPECT_EQ(bus.listenerCount(name), 2);
}

TEST(EventBus, ThrowingListenerEndsTheEmissionAndReachesTheEmitter) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QString calls;
    EventListener a([&] { calls += u'A'; });
    EventListener thrower([&] {
        calls += u'T';
        bus.off(name, a);
        throw std::runtime_error("listener failed");
    });
    Subscriptions subscriptions;
    subscriptions.on(name, a, {.multi = true});
    subscriptions.on(name, thrower, {.multi = true});

    EXPECT_THROW(bus.emitEvent(name), std::runtime_error);
    EXPECT_EQ(calls, "T");
    EXPECT_EQ(bus.listenerCount(name), 1);
    // The removal made during the failed emission took effect.
    subscriptions.on(name, a, {.multi = true});
    calls.clear();
    EXPECT_THROW(bus.emitEvent(name), std::runtime_error);
    EXPECT_EQ(calls, "AT");
}

TEST(EventBus, RepeatedEmissionsOfOneNameSeeEveryTableChange) {
    const QString name = uniqueName();
    const QString sameTextOtherBuffer = QString(name).append(u'x').chopped(1);
    EventBus& bus = EventBus::instance();
    QString calls;
    EventListener a([&] { calls += u'A'; });
    EventListener b([&] { calls += u'B'; });

    bus.emitEvent(name);
    bus.on(name, a);
    bus.emitEvent(name);
    bus.off(name, a);
    bus.emitEvent(name);
    bus.on(name, b);
    bus.emitEvent(name);
    bus.emitEvent(sameTextOtherBuffer);
    bus.off(name, b);
    bus.emitEvent(sameTextOtherBuffer);

    EXPECT_EQ(calls, "ABB");
}

struct SmallStruct {
    int code = 0;
    QString text;
};

TEST(EventBus, ArgumentsArriveAsGivenAndAbsentOnesAsInvalid) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    QList<QVariant> received;
    Subscriptions subscriptions;
    subscriptions.on(name, EventListener([&](const QVariant& argument) { received.append(argument); }));

    bus.emitEvent(name);
    bus.emitEvent(name, QStringLiteral("连接已断开"));
    bus.emitEvent(name, QVariant::fromValue(Json{{"node", 11}, {"cmd", 11110}}));
    bus.emitEvent(name, QVariant::fromValue(SmallStruct{7, QStringLiteral("seven")}));
    bus.emitEvent(
        name, QVariant::fromValue(LogInfo{SlsLevel::Warning, SlsEvent::Wss, QStringLiteral("wss重新连接")}));

    ASSERT_EQ(received.size(), 5);
    EXPECT_FALSE(received[0].isValid());
    EXPECT_EQ(received[1].toString(), QStringLiteral("连接已断开"));
    EXPECT_EQ(received[2].value<Json>().dump(), R"({"node":11,"cmd":11110})");
    EXPECT_EQ(received[3].value<SmallStruct>().text, QStringLiteral("seven"));
    EXPECT_EQ(received[4].value<LogInfo>().toJson().dump(),
              R"({"level":"warning","event":"wss","content":"wss重新连接"})");
}

class Viewer : public QObject {
public:
    void onMessage(const QVariant& argument) { messages.append(argument.toString()); }
    void onClose() { ++closes; }
    QStringList messages;
    int closes = 0;
};

struct PlainHandler {
    void handle(const QVariant&) { ++calls; }
    int calls = 0;
};

int freeFunctionCalls = 0;
void freeFunction() {
    ++freeFunctionCalls;
}

TEST(EventListener, ComparesByIdentityWithMethodsOfOneObjectEqual) {
    Viewer first;
    Viewer second;
    PlainHandler plain;
    auto lambda = [] {};
    const EventListener fromLambda(lambda);

    EXPECT_EQ(EventListener(&first, &Viewer::onMessage), EventListener(&first, &Viewer::onMessage));
    EXPECT_FALSE(EventListener(&first, &Viewer::onMessage) == EventListener(&second, &Viewer::onMessage));
    EXPECT_FALSE(EventListener(&first, &Viewer::onMessage) == EventListener(&first, &Viewer::onClose));
    EXPECT_EQ(EventListener(&plain, &PlainHandler::handle), EventListener(&plain, &PlainHandler::handle));
    EXPECT_EQ(EventListener(&freeFunction), EventListener(&freeFunction));
    EXPECT_EQ(fromLambda, EventListener(fromLambda));
    EXPECT_FALSE(fromLambda == EventListener(lambda));
}

TEST(EventBus, ViewUnsubscribesItsOwnMethodWithANewListenerValue) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    Viewer viewer;
    Viewer other;
    bus.on(name, EventListener(&viewer, &Viewer::onMessage), {.multi = true});
    bus.on(name, EventListener(&other, &Viewer::onMessage), {.multi = true});

    bus.off(name, EventListener(&viewer, &Viewer::onMessage));
    bus.emitEvent(name, QStringLiteral("hello"));

    EXPECT_TRUE(viewer.messages.isEmpty());
    EXPECT_EQ(other.messages, QStringList{QStringLiteral("hello")});
    bus.off(name, EventListener(&other, &Viewer::onMessage));
    EXPECT_FALSE(bus.hasListeners(name));
}

TEST(EventBus, DestroyedQObjectIsNotCalled) {
    const QString name = uniqueName();
    EventBus& bus = EventBus::instance();
    auto viewer = std::make_unique<Viewer>();
    const EventListener listener(viewer.get(), &Viewer::onClose);
    bus.on(name, listener);
    viewer.reset();

    bus.emitEvent(name);  // must not touch the destroyed viewer
    bus.off(name, listener);
    EXPECT_FALSE(bus.hasListeners(name));
}

TEST(Application, ToastEmitsNonEmptyTextOnly) {
    QStringList toasts;
    Subscriptions subscriptions;
    subscriptions.on(QStringLiteral("toast"),
                     EventListener([&](const QVariant& argument) { toasts.append(argument.toString()); }),
                     {.multi = true});

    Application::toast(QString());
    Application::toast(QStringLiteral("已复制到剪贴板"));

    EXPECT_EQ(toasts, QStringList{QStringLiteral("已复制到剪贴板")});
}

QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "quillondesk.framework.eventbus") == 0) {
        capturedLog.append(message);
    }
}

class EventBusLogging : public ::testing::Test {
protected:
    void SetUp() override {
        capturedLog.clear();
        previous_ = qInstallMessageHandler(captureLog);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(EventBusLogging, IsOffByDefault) {
    const QString name = uniqueName();
    Subscriptions subscriptions;
    subscriptions.on(name, EventListener([] {}));
    EventBus::instance().emitEvent(name, QStringLiteral("text"));
    EXPECT_TRUE(capturedLog.isEmpty()) << capturedLog.join(u'\n').toStdString();
}

TEST_F(EventBusLogging, NamesTheArgumentTypeButNeverItsValue) {
    QLoggingCategory::setFilterRules(QStringLiteral("quillondesk.framework.eventbus=true"));
    const QString name = uniqueName();
    Subscriptions subscriptions;
    subscriptions.on(name, EventListener([] {}));
    EventBus::instance().emitEvent(name, QStringLiteral("Bearer secret-token-123"));
    EventBus::instance().emitEvent(name);

    const QString log = capturedLog.join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("socket_bus_on: ") + name)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("socket_bus_emit: ") + name + QStringLiteral(", QString")));
    EXPECT_TRUE(log.contains(QStringLiteral("eventBus emit: ") + name + QStringLiteral(", null")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-token-123")));
}

}  // namespace
}  // namespace qd::framework
