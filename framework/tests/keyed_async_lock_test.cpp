#include "framework/core/keyed_async_lock.h"
#include "testing/fake_clock.h"
#include "testing/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using qd::framework::KeyedAsyncLock;
using qd::framework::KeyedAsyncLockError;
using qd::test::FakeClock;

namespace keyed_async_lock_test {

// Holds `key` for `holdMs` of fake time, logging "<name>+" on entry and "<name>-" on exit.
QCoro::Task<> holdFor(KeyedAsyncLock* lock, FakeClock* clock, QString key, QString name, int holdMs,
                      QStringList* log) {
    auto guard = co_await lock->acquire(key);
    *log << name + "+";
    co_await qd::framework::sleepFor(*clock, holdMs);
    *log << name + "-";
}

QCoro::Task<> acquireThenThrow(KeyedAsyncLock* lock, QString key) {
    auto guard = co_await lock->acquire(key);
    throw std::runtime_error("holder failed");
}

QCoro::Task<> acquireOnce(KeyedAsyncLock* lock, QString key, int* count) {
    auto guard = co_await lock->acquire(key);
    ++*count;
}

[[gnu::noinline]] std::uintptr_t stackPosition() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

QCoro::Task<> recordStackPosition(KeyedAsyncLock* lock, QString key, std::vector<std::uintptr_t>* positions) {
    auto guard = co_await lock->acquire(key);
    positions->push_back(stackPosition());
}

// Hand-offs are resumed from the event loop.
void runPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

}  // namespace keyed_async_lock_test

using namespace keyed_async_lock_test;

TEST(KeyedAsyncLock, HoldersOfOneKeyRunOneAtATimeInArrivalOrder) {
    FakeClock clock;
    KeyedAsyncLock lock;
    QStringList log;
    auto a = holdFor(&lock, &clock, "file", "a", 10, &log);
    auto b = holdFor(&lock, &clock, "session", "b", 10, &log);
    auto c = holdFor(&lock, &clock, "file", "c", 10, &log);
    auto d = holdFor(&lock, &clock, "file", "d", 10, &log);
    auto e = holdFor(&lock, &clock, "session", "e", 10, &log);
    EXPECT_EQ(log.join(" ").toStdString(), "a+ b+");

    clock.advance(10);
    runPostedEvents();
    EXPECT_EQ(log.join(" ").toStdString(), "a+ b+ a- b- c+ e+");

    clock.advance(10);
    runPostedEvents();
    clock.advance(10);
    EXPECT_EQ(log.join(" ").toStdString(), "a+ b+ a- b- c+ e+ c- e- d+ d-");
    EXPECT_TRUE(d.isReady());
    EXPECT_FALSE(lock.isLocked("file"));
    EXPECT_FALSE(lock.isLocked("session"));
}

TEST(KeyedAsyncLock, ReleaseHandsTheKeyToTheWaiterSoNobodyBargesIn) {
    KeyedAsyncLock lock;
    int count = 0;
    auto holder = QCoro::waitFor(lock.acquire("k"));
    auto waiter = acquireOnce(&lock, "k", &count);
    holder.release();
    EXPECT_TRUE(lock.isLocked("k"));
    EXPECT_FALSE(holder.ownsLock());

    // Asks after the release but before the waiter resumed: must queue behind it.
    auto late = acquireOnce(&lock, "k", &count);
    EXPECT_FALSE(late.isReady());
    qd::test::runTask(late);
    EXPECT_TRUE(waiter.isReady());
    EXPECT_EQ(count, 2);
}

TEST(KeyedAsyncLock, AThrowingHolderStillReleases) {
    KeyedAsyncLock lock;
    int count = 0;
    auto holder = QCoro::waitFor(lock.acquire("k"));
    auto thrower = acquireThenThrow(&lock, "k");
    auto next = acquireOnce(&lock, "k", &count);
    holder.release();

    qd::test::runTask(next);
    EXPECT_EQ(count, 1);
    EXPECT_THROW(qd::test::runTask(thrower), std::runtime_error);
    EXPECT_FALSE(lock.isLocked("k"));
}

TEST(KeyedAsyncLock, TenThousandQueuedHoldersDoNotDeepenTheStack) {
    KeyedAsyncLock lock;
    std::vector<std::uintptr_t> positions;
    positions.reserve(10000);
    std::vector<QCoro::Task<>> holders;
    holders.reserve(10000);
    auto first = QCoro::waitFor(lock.acquire("k"));
    for (int i = 0; i < 10000; ++i) {
        holders.push_back(recordStackPosition(&lock, "k", &positions));
    }
    first.release();
    qd::test::runTask(holders.back());

    ASSERT_EQ(positions.size(), 10000u);
    const auto [low, high] = std::minmax_element(positions.begin(), positions.end());
    // Resuming each waiter from inside the previous release would take hundreds of kilobytes.
    EXPECT_LT(*high - *low, 16u * 1024u);
    EXPECT_FALSE(lock.isLocked("k"));
}

TEST(KeyedAsyncLock, WaitersOfADestroyedLockGetAnError) {
    auto lock = std::make_unique<KeyedAsyncLock>();
    int count = 0;
    auto holder = QCoro::waitFor(lock->acquire("k"));
    auto waiter = acquireOnce(lock.get(), "k", &count);
    lock.reset();

    EXPECT_THROW(qd::test::runTask(waiter), KeyedAsyncLockError);
    EXPECT_EQ(count, 0);
    // The guard outlived its lock: releasing is harmless.
    holder.release();
}

TEST(KeyedAsyncLock, MovedGuardReleasesOnce) {
    KeyedAsyncLock lock;
    auto guard = QCoro::waitFor(lock.acquire("k"));
    KeyedAsyncLock::Guard moved = std::move(guard);
    EXPECT_FALSE(guard.ownsLock());
    EXPECT_TRUE(lock.isLocked("k"));
    moved = KeyedAsyncLock::Guard();
    EXPECT_FALSE(lock.isLocked("k"));
}
