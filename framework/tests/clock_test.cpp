#include "framework/core/clock.h"
#include "testing/fake_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <optional>

using qd::framework::Clock;
using qd::framework::sleepFor;
using qd::framework::TimerHandle;
using qd::test::FakeClock;

namespace {

// Records "<label>@<ms since start>" for every callback.
struct FireLog {
    FakeClock* clock;
    QStringList entries;

    std::function<void()> record(const QString& label) {
        return [this, label] {
            entries << QStringLiteral("%1@%2").arg(label).arg(clock->nowMs() - FakeClock::kDefaultStartMs);
        };
    }
};

}  // namespace

TEST(FakeClock, FiresDueTimersInTimeOrderAtTheirDueTimes) {
    FakeClock clock;
    FireLog log{&clock, {}};
    auto a = clock.callAfter(300, nullptr, log.record("a"));
    auto b = clock.callAfter(100, nullptr, log.record("b"));
    auto c = clock.callAfter(200, nullptr, log.record("c"));
    auto d = clock.callAfter(100, nullptr, log.record("d"));

    clock.advance(250);
    EXPECT_EQ(log.entries.join(" ").toStdString(), "b@100 d@100 c@200");
    EXPECT_EQ(clock.nowMs(), FakeClock::kDefaultStartMs + 250);
    EXPECT_TRUE(a.isActive());
    EXPECT_FALSE(b.isActive());

    clock.advance(49);
    EXPECT_EQ(log.entries.size(), 3);
    clock.advance(1);
    EXPECT_EQ(log.entries.last().toStdString(), "a@300");
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(FakeClock, RepeatingTimerFiresAsOftenAsDue) {
    struct Case {
        const char* name;
        int periodMs;
        QList<qint64> advances;
        int expectedFires;
    };
    const Case cases[] = {
        {"one window covering three periods", 100, {350}, 3}, {"exact multiple", 100, {300}, 3},
        {"small steps", 100, {40, 40, 40, 40, 40}, 2},        {"just short", 100, {99}, 0},
        {"zero period is treated as 1 ms", 0, {5}, 5},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        FakeClock clock;
        int fires = 0;
        auto timer = clock.callEvery(tc.periodMs, nullptr, [&fires] { ++fires; });
        for (qint64 step : tc.advances) {
            clock.advance(step);
        }
        EXPECT_EQ(fires, tc.expectedFires);
        EXPECT_TRUE(timer.isActive());
    }
}

TEST(FakeClock, RepeatingAndOneShotTimersInterleave) {
    FakeClock clock;
    FireLog log{&clock, {}};
    auto every = clock.callEvery(100, nullptr, log.record("tick"));
    auto once = clock.callAfter(150, nullptr, log.record("once"));
    clock.advance(300);
    EXPECT_EQ(log.entries.join(" ").toStdString(), "tick@100 once@150 tick@200 tick@300");
}

TEST(FakeClock, DestroyingOrCancellingTheHandleStopsTheTimer) {
    FakeClock clock;
    int fires = 0;
    {
        auto dropped = clock.callAfter(10, nullptr, [&fires] { ++fires; });
    }
    auto cancelled = clock.callEvery(10, nullptr, [&fires] { ++fires; });
    cancelled.cancel();
    auto replaced = clock.callAfter(10, nullptr, [&fires] { ++fires; });
    replaced = TimerHandle();

    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(100);
    EXPECT_EQ(fires, 0);
    EXPECT_FALSE(cancelled.isActive());
}

TEST(FakeClock, RepeatingTimerMayCancelItselfFromItsCallback) {
    FakeClock clock;
    int fires = 0;
    TimerHandle timer;
    timer = clock.callEvery(10, nullptr, [&] {
        if (++fires == 2) {
            timer = TimerHandle();
        }
    });
    clock.advance(100);
    EXPECT_EQ(fires, 2);
}

TEST(FakeClock, CallbackDoesNotRunAfterItsContextIsDestroyed) {
    FakeClock clock;
    int fires = 0;
    auto context = std::make_unique<QObject>();
    auto once = clock.callAfter(10, context.get(), [&fires] { ++fires; });
    auto every = clock.callEvery(10, context.get(), [&fires] { ++fires; });
    auto unbound = clock.callAfter(10, nullptr, [&fires] { fires += 100; });
    EXPECT_EQ(clock.pendingTimers(), 3);

    context.reset();
    EXPECT_FALSE(once.isActive());
    EXPECT_FALSE(every.isActive());
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(50);
    EXPECT_EQ(fires, 100);
}

TEST(FakeClock, TimersScheduledByCallbacksFireWhenDueWithinTheWindow) {
    FakeClock clock;
    FireLog log{&clock, {}};
    TimerHandle inner;
    TimerHandle late;
    auto outer = clock.callAfter(100, nullptr, [&] {
        log.record("outer")();
        inner = clock.callAfter(50, nullptr, log.record("inner"));
        late = clock.callAfter(150, nullptr, log.record("late"));
    });
    clock.advance(200);
    EXPECT_EQ(log.entries.join(" ").toStdString(), "outer@100 inner@150");
    EXPECT_TRUE(late.isActive());
    clock.advance(50);
    EXPECT_EQ(log.entries.last().toStdString(), "late@250");
}

TEST(FakeClock, SettingWallTimeNeitherFiresNorMovesTimers) {
    FakeClock clock;
    int fires = 0;
    auto timer = clock.callAfter(1000, nullptr, [&fires] { ++fires; });
    const qint64 sixAm = QDateTime(QDate(2024, 3, 1), QTime(6, 0)).toMSecsSinceEpoch();
    clock.setNowMs(sixAm);
    EXPECT_EQ(clock.nowMs(), sixAm);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 3, 1), QTime(6, 0)));
    EXPECT_EQ(fires, 0);

    clock.advance(999);
    EXPECT_EQ(fires, 0);
    clock.advance(1);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(clock.nowMs(), sixAm + 1000);
}

TEST(FakeClock, SleepForResumesOnceAdvancedPast) {
    FakeClock clock;
    auto task = sleepFor(clock, 200);
    clock.advance(199);
    EXPECT_FALSE(task.isReady());
    clock.advance(1);
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(SystemClock, SleepForWaitsOnTheEventLoop) {
    Clock& clock = Clock::system();
    const qint64 before = clock.nowMs();
    QCoro::waitFor(sleepFor(clock, 30));
    // Coarse timers may fire up to 5% early.
    EXPECT_GE(clock.nowMs() - before, 28);
}

TEST(SystemClock, RepeatingTimerStopsWhenCancelledFromItsCallback) {
    Clock& clock = Clock::system();
    QEventLoop loop;
    int fires = 0;
    TimerHandle timer = clock.callEvery(1, nullptr, [&] {
        if (++fires == 3) {
            timer.cancel();
            loop.quit();
        }
    });
    loop.exec();
    QCoro::waitFor(sleepFor(clock, 20));
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST(SystemClock, CallbackDoesNotRunAfterItsContextIsDestroyed) {
    Clock& clock = Clock::system();
    int fires = 0;
    auto context = std::make_unique<QObject>();
    auto once = clock.callAfter(0, context.get(), [&fires] { ++fires; });
    auto every = clock.callEvery(1, context.get(), [&fires] { ++fires; });
    context.reset();
    EXPECT_FALSE(once.isActive());
    QCoro::waitFor(sleepFor(clock, 20));
    EXPECT_EQ(fires, 0);
}

// An undelivered queued call that owns the last hold on a live timer: the application clears such
// calls while it ends, under the lock that guards posted events. Dropping the timer there must not
// post anything, or the clean-up waits on itself for ever.
TEST(SystemClockDeathTest, TimerDroppedWhileTheApplicationClearsItsQueueDoesNotHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto timer = std::make_shared<TimerHandle>(Clock::system().callAfter(60'000, nullptr, [] {}));
            auto* context = new QObject;
            QTimer::singleShot(0, context, [timer] {});
            timer.reset();
            auto* app = QCoreApplication::instance();
            app->~QCoreApplication();  // the child ends here; main's own frame never unwinds
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
